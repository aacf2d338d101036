/*
 * Holds a colour of four 8-bit channels, opaque black by default, and compares two colours through
 * their packed form.
 */
#pragma once

#include <cstdint>

// Four bytes in memory order red, green, blue, alpha.
struct LuColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    constexpr LuColor() = default;
    // Arguments are cut to their low eight bits, not clamped: 256 becomes 0 and -1 becomes 255.
    constexpr LuColor(int r, int g, int b, int a = 255)
        : red(static_cast<uint8_t>(r)), green(static_cast<uint8_t>(g)), blue(static_cast<uint8_t>(b)),
          alpha(static_cast<uint8_t>(a))
    {
    }

    // The 0xAARRGGBB form GDI+ takes.
    constexpr uint32_t toArgb() const
    {
        return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    }

    friend bool operator==(const LuColor& a, const LuColor& b) { return a.toArgb() == b.toArgb(); }
    friend bool operator!=(const LuColor& a, const LuColor& b) { return !(a == b); }
};
