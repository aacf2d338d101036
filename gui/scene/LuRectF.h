/*
 * Floating rectangle algebra on an origin and signed extents, where the far edge is simply origin
 * plus extent, without the integer type's one-pixel offset. Containment, union and intersection
 * read the edges through left, right, top and bottom, so negative extents work, and the rectangles
 * they compute have ordered edges. Two conversions lead back to pixels: toRect rounds,
 * toAlignedRect grows outwards.
 */
#pragma once

#include "gui/scene/LuMath.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRect.h"

#include <algorithm>
#include <cmath>

// Floating rectangle: origin and extent. The extents may be negative (not normalised).
struct LuRectF {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    constexpr LuRectF() = default;
    constexpr LuRectF(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}
    constexpr LuRectF(const LuPointF& pos, const LuPointF& size) : x(pos.x), y(pos.y), width(size.x), height(size.y) {}
    // The inclusive pixel edges become an extent: left 2 and right 4 give width 3. Converting to
    // double before subtracting keeps extreme edges from overflowing.
    constexpr explicit LuRectF(const LuRect& r)
        : x(r.left), y(r.top), width(double(r.right) - r.left + 1), height(double(r.bottom) - r.top + 1)
    {
    }

    // Both extents must be near zero; a line with length but no thickness is empty, yet not null.
    bool isNull() const { return fuzzyIsNull(width) && fuzzyIsNull(height); }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool isValid() const { return width > 0 && height > 0; }

    LuPointF topLeft() const { return LuPointF(x, y); }
    LuPointF size() const { return LuPointF(width, height); }
    LuPointF center() const { return LuPointF(x + width / 2, y + height / 2); }

    // Normalised edges: left <= right and top <= bottom whatever the sign of the extents.
    double left() const { return width < 0 ? x + width : x; }
    double right() const { return width < 0 ? x : x + width; }
    double top() const { return height < 0 ? y + height : y; }
    double bottom() const { return height < 0 ? y : y + height; }

    LuRectF translated(double dx, double dy) const { return LuRectF(x + dx, y + dy, width, height); }
    LuRectF translated(const LuPointF& d) const { return translated(d.x, d.y); }
    LuRectF adjusted(double dx1, double dy1, double dx2, double dy2) const
    {
        // The offsets move edges, so the extent changes by their difference: width 10 with dx1 = 1
        // and dx2 = -1 becomes 8.
        return LuRectF(x + dx1, y + dy1, width + dx2 - dx1, height + dy2 - dy1);
    }

    bool contains(double px, double py) const
    {
        return left() <= px && px <= right() && top() <= py && py <= bottom();
    }
    bool contains(const LuPointF& p) const { return contains(p.x, p.y); }
    bool contains(const LuRectF& r) const
    {
        if (isNull() || r.isNull())
            return false;
        // The corners may come in any order, so r's extents need no normalising here.
        return contains(r.x, r.y) && contains(r.x + r.width, r.y) && contains(r.x, r.y + r.height)
            && contains(r.x + r.width, r.y + r.height);
    }

    LuRectF united(const LuRectF& o) const
    {
        // A null operand is skipped, so its origin does not pull the bounds; the other is returned
        // unchanged, even with negative extents.
        if (isNull())
            return o;
        if (o.isNull())
            return *this;
        double l = std::min(left(), o.left());
        double t = std::min(top(), o.top());
        return LuRectF(l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t);
    }

    LuRectF intersected(const LuRectF& o) const
    {
        if (isNull() || o.isNull())
            return LuRectF();
        // Strict comparisons let touching edges through to the computation below, which then
        // yields a zero extent.
        if (left() > o.right() || right() < o.left() || top() > o.bottom() || bottom() < o.top())
            return LuRectF();
        double l = std::max(left(), o.left());
        double t = std::max(top(), o.top());
        return LuRectF(l, t, std::min(right(), o.right()) - l, std::min(bottom(), o.bottom()) - t);
    }
    // Sharing a stretch of edge counts: x ranges 0 to 2 and 2 to 5 give width 0, but a nonzero
    // common height keeps the result from being null. Touching at a single corner does not count.
    bool intersects(const LuRectF& o) const { return !intersected(o).isNull(); }

    LuRectF operator|(const LuRectF& o) const { return united(o); }
    LuRectF operator&(const LuRectF& o) const { return intersected(o); }
    LuRectF& operator|=(const LuRectF& o) { return *this = united(o); }
    LuRectF& operator&=(const LuRectF& o) { return *this = intersected(o); }

    // Origin and extent are rounded separately, so the size does not depend on the position, but
    // touched pixels can be lost: x = 0.4 with width 1.4 becomes pixel 0 alone, although the span
    // reaches 1.8.
    LuRect toRect() const
    {
        return LuRect::fromPosSize(roundToInt(x), roundToInt(y), roundToInt(width), roundToInt(height));
    }
    // The smallest integer rectangle covering every pixel this one touches.
    LuRect toAlignedRect() const
    {
        int l = static_cast<int>(std::floor(x));
        int t = static_cast<int>(std::floor(y));
        int r = static_cast<int>(std::ceil(x + width));
        int b = static_cast<int>(std::ceil(y + height));
        // The ceiling is an exclusive edge, hence the - 1: x = 0.5 with width 2 spans 0.5 to 2.5
        // and gives pixels 0 to 2.
        return LuRect(l, t, r - 1, b - 1);
    }

    // Compared as stored, so the same area described with negative extents is not equal.
    friend bool operator==(const LuRectF& a, const LuRectF& b)
    {
        return fuzzyIsNull(a.x - b.x) && fuzzyIsNull(a.width - b.width) && fuzzyIsNull(a.y - b.y)
            && fuzzyIsNull(a.height - b.height);
    }
    friend bool operator!=(const LuRectF& a, const LuRectF& b) { return !(a == b); }
};
