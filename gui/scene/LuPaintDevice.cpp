/*
 * Releases the graphics together with its saved states, which mean nothing without it.
 */
#include "gui/scene/LuPaintDevice.h"

LuPaintDevice::~LuPaintDevice()
{
    deleteGraphics();
}

void LuPaintDevice::deleteGraphics()
{
    m_graphics.reset();
    m_savedStates.clear();
}
