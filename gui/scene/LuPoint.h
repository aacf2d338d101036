/*
 * Integer pair arithmetic done per component, where the compound operators change the point in
 * place and the binary ones apply them to a copy of the left operand.
 */
#pragma once

#include "gui/scene/LuMath.h"

#include <cstdint>

// Integer position; also carries integer sizes (x = width, y = height).
struct LuPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr LuPoint() = default;
    constexpr LuPoint(int32_t px, int32_t py) : x(px), y(py) {}

    LuPoint& operator+=(const LuPoint& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    LuPoint& operator-=(const LuPoint& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Each component is rounded at once, so chained scalings lose precision: 1 scaled by 0.4 and
    // then by 2.5 ends at 0.
    LuPoint& operator*=(double f)
    {
        x = roundToInt(x * f);
        y = roundToInt(y * f);
        return *this;
    }

    friend LuPoint operator+(LuPoint a, const LuPoint& b) { return a += b; }
    friend LuPoint operator-(LuPoint a, const LuPoint& b) { return a -= b; }
    friend bool operator==(const LuPoint& a, const LuPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const LuPoint& a, const LuPoint& b) { return !(a == b); }
};
