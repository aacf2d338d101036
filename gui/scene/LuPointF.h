/*
 * Double-precision pair with the same per-component arithmetic as the integer point, except that
 * scaling keeps its fractions. Widening from an integer point must be written out, and going back
 * rounds each component.
 */
#pragma once

#include "gui/scene/LuMath.h"
#include "gui/scene/LuPoint.h"

// Floating position; also carries floating sizes (x = width, y = height).
struct LuPointF {
    double x = 0.0;
    double y = 0.0;

    constexpr LuPointF() = default;
    constexpr LuPointF(double px, double py) : x(px), y(py) {}
    constexpr explicit LuPointF(const LuPoint& p) : x(p.x), y(p.y) {}

    LuPointF& operator+=(const LuPointF& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    LuPointF& operator-=(const LuPointF& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    LuPointF& operator*=(double f)
    {
        x *= f;
        y *= f;
        return *this;
    }

    LuPoint toPoint() const { return LuPoint(roundToInt(x), roundToInt(y)); }

    friend LuPointF operator+(LuPointF a, const LuPointF& b) { return a += b; }
    friend LuPointF operator-(LuPointF a, const LuPointF& b) { return a -= b; }
    // The differences go through fuzzyIsNull, so tiny rounding errors still compare equal. Such
    // equality is not transitive, which makes it unfit for ordering or hashing.
    friend bool operator==(const LuPointF& a, const LuPointF& b)
    {
        return fuzzyIsNull(a.x - b.x) && fuzzyIsNull(a.y - b.y);
    }
    friend bool operator!=(const LuPointF& a, const LuPointF& b) { return !(a == b); }
};
