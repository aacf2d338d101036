/*
 * Integer rectangle algebra on edges that belong to the rectangle, so a single pixel has left
 * equal to right. Containment, union and intersection first bring turned-over operands into order
 * through normalized, and treat a null rectangle as having no area at all. Union passes the other
 * operand through when one is null, while intersection answers with a default, null rectangle.
 */
#pragma once

#include "gui/scene/LuPoint.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// Integer rectangle with inclusive right and bottom edges: width = right - left + 1.
struct LuRect {
    int32_t left = 0;
    int32_t top = 0;
    // One less than left, which makes the default width -1 - 0 + 1 = 0.
    int32_t right = -1;
    int32_t bottom = -1;

    constexpr LuRect() = default;
    constexpr LuRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    // The last pixel is one before pos + size: position 10 with size 5 covers 10 to 14.
    constexpr LuRect(const LuPoint& pos, const LuPoint& size)
        : left(pos.x), top(pos.y), right(pos.x + size.x - 1), bottom(pos.y + size.y - 1)
    {
    }
    static constexpr LuRect fromPosSize(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        return LuRect(x, y, x + w - 1, y + h - 1);
    }

    constexpr int32_t width() const { return right - left + 1; }
    constexpr int32_t height() const { return bottom - top + 1; }
    constexpr LuPoint topLeft() const { return LuPoint(left, top); }
    constexpr LuPoint size() const { return LuPoint(width(), height()); }

    // Null needs zero width and zero height together; a rectangle with only one of them zero is
    // empty but not null.
    constexpr bool isNull() const { return left == right + 1 && top == bottom + 1; }
    constexpr bool isEmpty() const { return right < left || bottom < top; }
    constexpr bool isValid() const { return !isEmpty(); }
    // Integer division drops the half, so edges 0 and 9 give 4.
    constexpr LuPoint center() const { return LuPoint((left + right) / 2, (top + bottom) / 2); }

    LuRect translated(int32_t dx, int32_t dy) const { return LuRect(left + dx, top + dy, right + dx, bottom + dy); }
    LuRect adjusted(int32_t dl, int32_t dt, int32_t dr, int32_t db) const
    {
        return LuRect(left + dl, top + dt, right + dr, bottom + db);
    }

    // Edges swapped per axis where the rectangle is turned over by more than one pixel.
    LuRect normalized() const
    {
        // A zero extent has right equal to left - 1 and must stay as it is, since swapping would
        // turn it into two pixels. Edges 5 and 2 do become 2 and 5.
        LuRect r = *this;
        if (r.right < r.left - 1)
            std::swap(r.left, r.right);
        if (r.bottom < r.top - 1)
            std::swap(r.top, r.bottom);
        return r;
    }

    bool contains(int32_t x, int32_t y, bool proper = false) const
    {
        LuRect n = normalized();
        // Proper containment leaves out the border pixels: for edges 0 to 9 it accepts 1 to 8.
        if (proper)
            return n.left < x && x < n.right && n.top < y && y < n.bottom;
        return n.left <= x && x <= n.right && n.top <= y && y <= n.bottom;
    }
    bool contains(const LuPoint& p, bool proper = false) const { return contains(p.x, p.y, proper); }
    bool contains(const LuRect& r, bool proper = false) const
    {
        if (isNull() || r.isNull())
            return false;
        // Both shapes are axis-aligned, so having all four corners inside is enough.
        return contains(r.left, r.top, proper) && contains(r.right, r.top, proper)
            && contains(r.left, r.bottom, proper) && contains(r.right, r.bottom, proper);
    }

    LuRect united(const LuRect& other) const
    {
        // A null operand must not stretch the result towards its position.
        if (isNull())
            return other;
        if (other.isNull())
            return *this;
        LuRect a = normalized();
        LuRect b = other.normalized();
        // This is the bounding box, gaps included: columns 0 to 1 and 5 to 6 unite to 0 to 6.
        return LuRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
    }

    LuRect intersected(const LuRect& other) const
    {
        if (isNull() || other.isNull())
            return LuRect();
        LuRect a = normalized();
        LuRect b = other.normalized();
        // The comparison is strict because edges are inclusive: a right edge of 4 and a left edge
        // of 4 share one column, while 4 and 5 share none.
        if (b.right < a.left || a.right < b.left || b.bottom < a.top || a.bottom < b.top)
            return LuRect();
        return LuRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
    }
    // Valid rectangles that overlap share at least one pixel, so their intersection is never null.
    bool intersects(const LuRect& other) const { return !intersected(other).isNull(); }

    LuRect operator|(const LuRect& o) const { return united(o); }
    LuRect operator&(const LuRect& o) const { return intersected(o); }
    LuRect& operator|=(const LuRect& o) { return *this = united(o); }
    LuRect& operator&=(const LuRect& o) { return *this = intersected(o); }

    friend bool operator==(const LuRect& a, const LuRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const LuRect& a, const LuRect& b) { return !(a == b); }
};
