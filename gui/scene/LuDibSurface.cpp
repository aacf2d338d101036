/*
 * Backs a window with pixels that GDI and GDI+ can both reach through one memory DC. A pass runs
 * from begin to end: begin selects the DIB and, after a resize, makes a new graphics object, and
 * end flushes it and takes the DIB out again. resize drops the graphics object, then the
 * selection, then the bitmap, and that order matters because each depends on the next.
 */
#include "gui/scene/LuDibSurface.h"

#include "gui/scene/LuGdiplusHandle.h"
#include "gui/scene/LuRenderSettings.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

LuDibSurface::LuDibSurface() : m_dc(CreateCompatibleDC(nullptr)) {}

LuDibSurface::~LuDibSurface()
{
    // The graphics object draws into the DIB and the DIB must leave the DC before either goes.
    deleteGraphics();
    deselectDib();
}

bool LuDibSurface::selectDib()
{
    // A set m_oldBitmap doubles as the "DIB is selected" flag, so a nested call returns false and
    // leaves the deselection to whoever put the DIB in.
    if (!m_dib || m_oldBitmap)
        return false;
    m_oldBitmap = SelectObject(m_dc.get(), m_dib.get());
    return m_oldBitmap != nullptr;
}

void LuDibSurface::deselectDib()
{
    if (m_oldBitmap)
        SelectObject(m_dc.get(), m_oldBitmap);
    m_oldBitmap = nullptr;
}

void LuDibSurface::resize(const LuPoint& size)
{
    // The size is stored even when CreateDIBSection fails, so the m_dib test lets a call with the
    // same size try again.
    if (m_dib && size.x == m_width && size.y == m_height)
        return;
    deleteGraphics();
    // DeleteObject fails on a bitmap that is still selected into a DC, so this has to come before
    // the reset.
    deselectDib();
    m_dib.reset();
    m_bits = nullptr;

    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof(BITMAPV5HEADER);
    header.bV5Width = size.x;
    header.bV5Height = size.y; // positive: bottom-up
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    m_dib.reset(CreateDIBSection(m_dc.get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                 nullptr, 0));
    m_bits = m_dib ? static_cast<uint32_t*>(bits) : nullptr;
    m_width = size.x;
    m_height = size.y;
}

void LuDibSurface::begin()
{
    m_savedStates.clear();
    if (!m_dib)
        return;
    selectDib();
    // A surviving graphics object is reused without clearing, so a new pass draws over the pixels
    // of the last one; only a fresh object starts from transparent.
    if (m_graphics)
        return;
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(m_dc.get(), &graphics) != Ok)
        return;
    m_graphics.reset(graphics);
    LuRenderSettings::instance().apply(graphics);
    GdipGraphicsClear(graphics, 0);
}

void LuDibSurface::flush()
{
    if (m_graphics)
        GdipFlush(m_graphics.get(), FlushIntentionSync);
}

void LuDibSurface::end()
{
    flush();
    deselectDib();
}

void LuDibSurface::clearRect(const LuRect& rect, bool enabled)
{
    GpGraphics* graphics = m_graphics.get();
    if (!enabled || !graphics)
        return;
    // The graphics object draws into whatever the DC holds: outside a pass that is the DC's
    // own one-pixel bitmap, so the DIB goes in for the clearing.
    const bool selectedHere = selectDib();
    if (rect.isEmpty()) {
        GdipGraphicsClear(graphics, 0);
    } else {
        // Blending a fully transparent colour with SourceOver would change nothing. SourceCopy
        // writes the zero alpha into the pixels, and the caller's mode is put back afterwards.
        CompositingMode previous = CompositingModeSourceOver;
        GdipGetCompositingMode(graphics, &previous);
        GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
        GpSolidFill* brush = nullptr;
        if (GdipCreateSolidFill(0, &brush) == Ok) {
            LuGdiplusOwned<GpSolidFill> owned(brush);
            GdipFillRectangle(graphics, brush, float(rect.left), float(rect.top), float(rect.width()),
                              float(rect.height()));
        }
        GdipSetCompositingMode(graphics, previous);
    }
    // Inside a pass selectDib returned false, so the DIB stays in and end does the flushing.
    if (selectedHere) {
        flush();
        deselectDib();
    }
}
