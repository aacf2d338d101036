#include "gui/scene/LuDibSurface.h"

#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuRenderSettings.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

LuDibSurface::LuDibSurface()
{
    m_dc = CreateCompatibleDC(nullptr);
}

LuDibSurface::~LuDibSurface()
{
    deleteGraphics();
    if (m_oldBitmap)
        SelectObject(m_dc, m_oldBitmap);
    if (m_dib)
        DeleteObject(m_dib);
    if (m_dc)
        DeleteDC(m_dc);
}

void LuDibSurface::resize(const LuPoint& size)
{
    if (m_dib && size.x == m_width && size.y == m_height)
        return;
    // The graphics object draws into the old DIB; it goes first.
    deleteGraphics();
    if (m_oldBitmap) {
        SelectObject(m_dc, m_oldBitmap);
        m_oldBitmap = nullptr;
    }
    if (m_dib)
        DeleteObject(m_dib);
    m_dib = nullptr;
    m_bits = nullptr;

    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof(BITMAPV5HEADER);
    header.bV5Width = size.x;
    header.bV5Height = size.y; // positive: bottom-up
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    m_dib = CreateDIBSection(m_dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                             nullptr, 0);
    m_bits = static_cast<uint32_t*>(bits);
    m_width = size.x;
    m_height = size.y;
}

void LuDibSurface::begin()
{
    m_savedStates.clear();
    if (!m_dib)
        return;
    HGDIOBJ old = SelectObject(m_dc, m_dib);
    if (old != m_dib)
        m_oldBitmap = old;
    if (m_graphics)
        return;
    if (GdipCreateFromHDC(m_dc, &m_graphics) != Ok) {
        m_graphics = nullptr;
        return;
    }
    LuRenderSettings::instance().apply(m_graphics);
    GdipGraphicsClear(m_graphics, 0);
}

void LuDibSurface::flush()
{
    if (m_graphics)
        GdipFlush(m_graphics, FlushIntentionSync);
}

void LuDibSurface::end()
{
    flush();
    if (m_oldBitmap)
        SelectObject(m_dc, m_oldBitmap);
    m_oldBitmap = nullptr;
}

void LuDibSurface::clearRect(const LuRect& rect, bool enabled)
{
    if (!enabled || !m_graphics)
        return;
    if (rect.isEmpty()) {
        GdipGraphicsClear(m_graphics, 0);
        return;
    }
    CompositingMode previous = CompositingModeSourceOver;
    GdipGetCompositingMode(m_graphics, &previous);
    GdipSetCompositingMode(m_graphics, CompositingModeSourceCopy);
    GpSolidFill* brush = nullptr;
    if (GdipCreateSolidFill(0, &brush) == Ok) {
        GdipFillRectangle(m_graphics, brush, float(rect.left), float(rect.top), float(rect.width()),
                          float(rect.height()));
        GdipDeleteBrush(brush);
    }
    GdipSetCompositingMode(m_graphics, previous);
}
