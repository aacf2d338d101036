#pragma once

#include "gui/scene/LuRect.h"

namespace Gdiplus {
class GpRegion;
}

// An owned GDI+ region; copies clone it.
class LuRegion {
public:
    // A rectangle with round corners of the given ellipse width and height; rect's right and
    // bottom edges are included.
    LuRegion(const LuRect& rect, int ellipseWidth, int ellipseHeight);
    LuRegion(const LuRegion& other);
    LuRegion& operator=(const LuRegion& other);
    ~LuRegion();

    bool isNull() const { return m_region == nullptr; }
    Gdiplus::GpRegion* nativeRegion() const { return m_region; }

private:
    Gdiplus::GpRegion* m_region = nullptr;
};
