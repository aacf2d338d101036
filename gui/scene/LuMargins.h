/*
 * Four edge thicknesses, zero by default and compared field by field. No range is enforced, so
 * users such as LuPainter::borderPieces test for positive values themselves.
 */
#pragma once

#include <cstdint>

// Insets from each edge, laid out like LuRect but not coordinates.
struct LuMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr LuMargins() = default;
    constexpr LuMargins(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    friend bool operator==(const LuMargins& a, const LuMargins& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const LuMargins& a, const LuMargins& b) { return !(a == b); }
};
