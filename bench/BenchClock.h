/*
 * Times benchmark work and reduces its samples to one figure; a single reading has no fixed
 * origin, so callers subtract two.
 */
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

// The benchmarks' one clock: QueryPerformanceCounter in seconds.
inline double benchSeconds()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / frequency;
}

inline double benchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value, not an average: index 25 of 50.
    return values[values.size() / 2];
}
