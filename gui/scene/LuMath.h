#pragma once

// Number helpers shared by every coordinate computation of the framework.

inline bool fuzzyIsNull(double d)
{
    return (d < 0 ? -d : d) <= 1e-12;
}

// Rounds half up (2.5 -> 3, -2.5 -> -2); negative values are shifted into the positive range
// first so that the rounding direction does not depend on the sign.
inline int roundToInt(double d)
{
    if (d >= 0.0)
        return static_cast<int>(d + 0.5);
    int shift = static_cast<int>(d - 1.0);
    return static_cast<int>(d - shift + 0.5) + shift;
}
