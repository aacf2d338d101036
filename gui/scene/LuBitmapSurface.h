#pragma once

#include "gui/scene/LuColor.h"
#include "gui/scene/LuGdiplusHandle.h"
#include "gui/scene/LuPaintDevice.h"

// Offscreen 32-bit ARGB bitmap, transparent when made; painted into and then drawn onto
// another device with its own opacity.
class LuBitmapSurface : public LuPaintDevice {
public:
    explicit LuBitmapSurface(const LuPoint& size);
    ~LuBitmapSurface() override;

    void resize(const LuPoint& size) override;
    void begin() override;
    void end() override;

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    bool isEnabled() const { return m_enabled != 0; }
    void setEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }

    Gdiplus::GpBitmap* bitmap() const { return m_bitmap.get(); }
    // Flushes pending drawing and reads one pixel; transparent outside the bitmap.
    LuColor pixel(int x, int y) const;

private:
    LuGdiplusOwned<Gdiplus::GpBitmap> m_bitmap;
    double m_opacity = 1.0;
    uint8_t m_enabled = 1;
};
