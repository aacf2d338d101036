#pragma once

#include "gui/scene/LuGdiHandle.h"
#include "gui/scene/LuPaintDevice.h"
#include "gui/scene/LuRect.h"

#include <windows.h>

// Back buffer of a native window: a 32-bit bottom-up DIB section selected into a memory DC
// while a paint pass runs. The graphics object survives between passes until a resize.
class LuDibSurface : public LuPaintDevice {
public:
    LuDibSurface();
    ~LuDibSurface() override;

    void resize(const LuPoint& size) override;
    void begin() override;
    void end() override;
    // Finishes pending drawing, so that the pixels can be read or copied.
    void flush();

    // An empty rectangle clears everything; nothing happens while disabled or before the
    // first pass made the graphics object. Works between passes too.
    void clearRect(const LuRect& rect, bool enabled = true);

    HDC hdc() const { return m_dc.get(); }
    HBITMAP bitmap() const { return m_dib.get(); }
    // Premultiplied BGRA rows, bottom row first; null before the first resize.
    const uint32_t* bits() const { return m_bits; }

private:
    // Puts the DIB into the DC unless it is there; true when this call put it there.
    bool selectDib();
    void deselectDib();

    LuOwnedDc m_dc;
    LuOwnedBitmap m_dib;
    // The DC's own bitmap while the DIB is selected; none otherwise.
    HGDIOBJ m_oldBitmap = nullptr;
    uint32_t* m_bits = nullptr;
};
