#include "gui/scene/LuPaintDevice.h"

#include "gui/scene/LuGdiplus.h"

LuPaintDevice::~LuPaintDevice()
{
    deleteGraphics();
}

void LuPaintDevice::deleteGraphics()
{
    if (m_graphics)
        Gdiplus::DllExports::GdipDeleteGraphics(m_graphics);
    m_graphics = nullptr;
    m_savedStates.clear();
}
