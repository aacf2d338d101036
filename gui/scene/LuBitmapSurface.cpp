/*
 * Owns a GDI+ bitmap and the graphics object that draws into it. A resize replaces the bitmap and
 * drops the graphics object, so begin has to run before the next painting. Ending a pass drops
 * only the graphics object; the pixels stay.
 */
#include "gui/scene/LuBitmapSurface.h"

#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuRenderSettings.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

LuBitmapSurface::LuBitmapSurface(const LuPoint& size)
{
    resize(size);
    begin();
    if (m_graphics)
        GdipGraphicsClear(m_graphics.get(), 0);
}

LuBitmapSurface::~LuBitmapSurface()
{
    // The graphics object draws into the bitmap: it goes first.
    deleteGraphics();
}

void LuBitmapSurface::resize(const LuPoint& size)
{
    deleteGraphics();
    m_bitmap.reset();
    m_width = size.x;
    m_height = size.y;
    // A zero or negative side leaves no bitmap; begin and pixel both test for that.
    if (size.x <= 0 || size.y <= 0)
        return;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(size.x, size.y, 0, PixelFormat32bppARGB, nullptr, &bitmap) == Ok)
        m_bitmap.reset(bitmap);
}

void LuBitmapSurface::begin()
{
    m_savedStates.clear();
    if (m_graphics || !m_bitmap)
        return;
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(m_bitmap.get(), &graphics) != Ok)
        return;
    m_graphics.reset(graphics);
    LuRenderSettings::instance().apply(graphics);
}

void LuBitmapSurface::end()
{
    deleteGraphics();
}

LuColor LuBitmapSurface::pixel(int x, int y) const
{
    if (!m_bitmap || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return LuColor(0, 0, 0, 0);
    // Drawing may still be queued in GDI+, and the read must wait for it.
    if (m_graphics)
        GdipFlush(m_graphics.get(), FlushIntentionSync);
    ARGB argb = 0;
    GdipBitmapGetPixel(m_bitmap.get(), x, y, &argb);
    // For example, 0x80FF0000 gives red 255, green 0, blue 0, alpha 128.
    return LuColor((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
}
