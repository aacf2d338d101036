/*
 * Predicts what the screen should show for each window pixel and counts the pixels that differ.
 * The result holds the total and a description of the first mismatch in row order, so a failing
 * test prints one message however many pixels are wrong.
 */
#include "tests/screen/ScreenCompare.h"

#include <cstdio>
#include <cstdlib>

namespace {

int channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

} // namespace

ScreenCompare compareWithScreen(const Screenshot& shot, const ScreenArea& area,
                                const std::function<uint32_t(int x, int y)>& pixelAt)
{
    ScreenCompare result;
    // Screenshot::pixel() does no bounds check, so an area reaching outside is rejected here and
    // all its pixels count as mismatches.
    if (area.left < 0 || area.top < 0 || area.left + area.width > shot.width()
        || area.top + area.height > shot.height()) {
        result.mismatches = area.width * area.height;
        result.firstMismatch = "the window lies outside the screenshot";
        return result;
    }
    const uint32_t root = shot.pixel(0, 0);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const uint32_t source = pixelAt(x, y);
            const uint32_t seen = shot.pixel(area.left + x, area.top + y);
            const int alpha = channel(source, 24);
            bool same = true;
            int expected[3];
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                // The source is already premultiplied, so only the root is scaled: alpha 128 and
                // red 64 over a root red of 255 give 64 + 127 * 255 / 255 = 191. Screen values
                // from 189 to 193 then pass.
                expected[c] = channel(source, shift) + (255 - alpha) * channel(root, shift) / 255;
                same = same && std::abs(expected[c] - channel(seen, shift)) <= 2;
            }
            if (same)
                continue;
            if (result.mismatches++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "window pixel (%d, %d): expected rgb(%d, %d, %d), screen shows rgb(%d, %d, %d)",
                              x, y, expected[0], expected[1], expected[2], channel(seen, 16),
                              channel(seen, 8), channel(seen, 0));
                result.firstMismatch = text;
            }
        }
    }
    return result;
}
