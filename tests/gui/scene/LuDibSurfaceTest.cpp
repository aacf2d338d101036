/*
 * Checks an off-screen drawing surface by painting between begin() and end() and then reading its
 * 32-bit pixels straight from memory. The tests cover the pixel format, when the graphics object
 * and bitmap are kept or replaced, clearing inside and between passes, and the painter states left
 * over from an earlier pass. Small surfaces keep the expected pixel counts easy to work out.
 */
#include "gui/scene/LuDibSurface.h"

#include "gui/scene/LuPainter.h"

#include <gtest/gtest.h>

namespace {

// The DIB is bottom-up: row y of the picture is row height - 1 - y in memory.
uint32_t pixelAt(const LuDibSurface& surface, int x, int y)
{
    // On an 8 x 4 surface pixel (3, 0) is at index (4 - 1 - 0) x 8 + 3 = 27, in the last row in
    // memory. Coordinates are not range-checked.
    return surface.bits()[(surface.height() - 1 - y) * surface.width() + x];
}

int countSet(const LuDibSurface& surface)
{
    int count = 0;
    for (int i = 0; i < surface.width() * surface.height(); ++i)
        count += surface.bits()[i] != 0;
    return count;
}

// Needs a pass opened by the caller. It closes that pass and opens another, so the caller still
// owes the final end().
void fillAll(LuDibSurface& surface)
{
    LuPainter painter(&surface);
    painter.fillRect(LuRectF(0, 0, surface.width(), surface.height()), LuColor(255, 0, 0));
    surface.end();
    surface.begin();
}

TEST(LuDibSurfaceTest, PaintsIntoABottomUpPremultipliedBuffer)
{
    LuDibSurface surface;
    surface.resize(LuPoint(8, 4));
    ASSERT_NE(surface.bits(), nullptr);
    surface.begin();
    ASSERT_NE(surface.graphics(), nullptr);
    {
        LuPainter painter(&surface);
        painter.fillRect(LuRectF(0, 0, 8, 1), LuColor(255, 0, 0, 128));
    }
    surface.end();
    // Alpha 128 is 0x80, and red is stored multiplied by it: 255 x 128 / 255 = 128, again 0x80.
    // Row 1 lies below the painted strip and stays 0.
    EXPECT_EQ(pixelAt(surface, 3, 0), 0x80800000u);
    EXPECT_EQ(pixelAt(surface, 3, 1), 0u);
}

TEST(LuDibSurfaceTest, GraphicsSurvivesPassesUntilTheSizeChanges)
{
    LuDibSurface surface;
    surface.resize(LuPoint(8, 8));
    surface.begin();
    Gdiplus::GpGraphics* first = surface.graphics();
    const HBITMAP dib = surface.bitmap();
    surface.end();

    surface.resize(LuPoint(8, 8));
    surface.begin();
    EXPECT_EQ(surface.graphics(), first);
    EXPECT_EQ(surface.bitmap(), dib);
    surface.end();

    // Both sizes hold 64 pixels, so comparing areas would not notice this change.
    surface.resize(LuPoint(16, 4));
    EXPECT_EQ(surface.graphics(), nullptr);
    EXPECT_EQ(surface.width(), 16);
    EXPECT_EQ(surface.height(), 4);
    surface.begin();
    EXPECT_NE(surface.graphics(), nullptr);
    EXPECT_EQ(countSet(surface), 0) << "a new buffer starts transparent";
    surface.end();
}

TEST(LuDibSurfaceTest, ClearRectClearsTheRectangleOrEverything)
{
    // Corners are inclusive: (0, 0) to (3, 1) covers 4 x 2 = 8 of the 64 pixels.
    const struct {
        const char* name;
        LuRect rect;
        bool enabled;
        int remaining;
    } cases[] = {
        {"inclusive rectangle", LuRect(0, 0, 3, 1), true, 64 - 8},
        {"empty rectangle clears all", LuRect(), true, 0},
        {"disabled", LuRect(0, 0, 3, 1), false, 64},
    };
    for (const auto& c : cases) {
        LuDibSurface surface;
        surface.resize(LuPoint(8, 8));
        surface.begin();
        fillAll(surface);
        surface.clearRect(c.rect, c.enabled);
        surface.end();
        EXPECT_EQ(countSet(surface), c.remaining) << c.name;
    }
}

// The window clears what it invalidates between paint passes, when the DIB is not selected.
TEST(LuDibSurfaceTest, ClearRectBetweenPassesClearsTheBuffer)
{
    // With inclusive corners a right edge of -1 against a left edge of 0 means a width of 0, so
    // that rectangle counts as empty. The corner column is pixel (7, 7), outside the first
    // rectangle, which therefore stays opaque red.
    const struct {
        const char* name;
        LuRect rect;
        int remaining;
        uint32_t corner;
    } cases[] = {
        {"inclusive rectangle", LuRect(2, 2, 5, 3), 64 - 8, 0xffff0000u},
        {"empty rectangle clears all", LuRect(0, 0, -1, -1), 0, 0u},
    };
    for (const auto& c : cases) {
        LuDibSurface surface;
        surface.resize(LuPoint(8, 8));
        surface.begin();
        fillAll(surface);
        surface.end();
        ASSERT_EQ(countSet(surface), 64) << c.name;

        surface.clearRect(c.rect);
        EXPECT_EQ(countSet(surface), c.remaining) << c.name;
        EXPECT_EQ(pixelAt(surface, 2, 2), 0u) << c.name;
        EXPECT_EQ(pixelAt(surface, 7, 7), c.corner) << c.name;

        // The next pass still draws into the buffer.
        surface.begin();
        {
            LuPainter painter(&surface);
            painter.fillRect(LuRectF(0, 0, 1, 1), LuColor(0, 0, 255));
        }
        surface.end();
        EXPECT_EQ(pixelAt(surface, 0, 0), 0xff0000ffu) << c.name;
    }
}

TEST(LuDibSurfaceTest, ClearRectBeforeTheFirstPassDoesNothing)
{
    LuDibSurface surface;
    surface.resize(LuPoint(4, 4));
    surface.clearRect(LuRect());
    EXPECT_EQ(surface.graphics(), nullptr);
}

TEST(LuDibSurfaceTest, BeginEmptiesTheSavedStates)
{
    LuDibSurface surface;
    surface.resize(LuPoint(4, 4));
    surface.begin();
    // Saves without restoring, so one state is left on the surface after the temporary painter is
    // gone. It must not leak into the next pass.
    LuPainter(&surface).save();
    EXPECT_EQ(surface.savedStates().size(), 1u);
    surface.end();
    surface.begin();
    EXPECT_TRUE(surface.savedStates().empty());
    surface.end();
}

} // namespace
