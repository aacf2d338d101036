#pragma once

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

    // An empty rectangle clears everything; nothing happens while disabled or before begin.
    void clearRect(const LuRect& rect, bool enabled = true);

    HDC hdc() const { return m_dc; }
    HBITMAP bitmap() const { return m_dib; }
    // Premultiplied BGRA rows, bottom row first; null before the first resize.
    const uint32_t* bits() const { return m_bits; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    uint32_t* m_bits = nullptr;
};
