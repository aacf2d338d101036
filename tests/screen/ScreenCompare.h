#pragma once

#include "tests/screen/Screenshot.h"

#include <cstdint>
#include <functional>
#include <string>

struct ScreenArea {
    int left, top, width, height;
};

struct ScreenCompare {
    int mismatches = 0;
    std::string firstMismatch; // where and what, for the failure message
};

// Compares the screenshot inside area with what a per-pixel-alpha window there shows: each
// premultiplied back-buffer pixel (0xAARRGGBB, from pixelAt with window coordinates) over the
// root window's colour, read from the screenshot's top-left pixel. Off by at most 2 per channel.
// X without a compositing manager (Xvfb here) blends nothing: it shows the premultiplied pixels
// as they are, which is the same as over black; the harness gives Xvfb a black root so that both
// readings agree. Windows composites over whatever lies beneath.
ScreenCompare compareWithScreen(const Screenshot& shot, const ScreenArea& area,
                                const std::function<uint32_t(int x, int y)>& pixelAt);
