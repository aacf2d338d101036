#pragma once

#include "gui/scene/LuGdiplusHandle.h"
#include "gui/scene/LuPoint.h"

#include <cstdint>
#include <vector>

// Something a LuPainter draws into: owns the GDI+ graphics object of the target and the stack
// of graphics states that the painter's save and restore push and pop.
class LuPaintDevice {
public:
    LuPaintDevice() = default;
    virtual ~LuPaintDevice();

    LuPaintDevice(const LuPaintDevice&) = delete;
    LuPaintDevice& operator=(const LuPaintDevice&) = delete;

    virtual void resize(const LuPoint& size) = 0;
    virtual void begin() = 0;
    virtual void end() = 0;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Gdiplus::GpGraphics* graphics() const { return m_graphics.get(); }
    std::vector<uint32_t>& savedStates() { return m_savedStates; }

protected:
    // Drops the graphics object and the states saved on it.
    void deleteGraphics();

    int m_width = 0;
    int m_height = 0;
    LuGdiplusOwned<Gdiplus::GpGraphics> m_graphics;
    std::vector<uint32_t> m_savedStates;
};
