/*
 * Checks how a progress bar turns its value into the width of its chunk, the item that shows the
 * progress. The width is the value's share of the maximum, times the bar's width less the left and
 * right chunk margins, cut to whole pixels. The tests change value, maximum, size, margins and
 * picture in turn and read the width back, including the cases where no width can be worked out
 * and the old one has to stay.
 */
#include "gui/widgets/LuProgressBar.h"

#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"

#include "WidgetTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

LuImage layerImage(LuProgressBar& bar, int state)
{
    LuGraphicsMarginsPixmapItem* layer = bar.background()->layer(state);
    // A missing layer gives a null image, so a test fails on its expectation instead of crashing
    // on the pointer.
    return layer ? layer->image() : LuImage();
}

TEST(LuProgressBarTest, ANewBarIs120By22WithTheEditPicturesAndAnEmptyChunk)
{
    LuProgressBar bar;
    EXPECT_EQ(bar.objectName(), text(L"progressBar"));
    EXPECT_EQ(bar.rect(), LuRectF(0, 0, 120, 22));
    EXPECT_EQ(bar.minimum(), 0.0);
    EXPECT_EQ(bar.maximum(), 1.0);
    EXPECT_EQ(bar.value(), 0.0);
    EXPECT_EQ(bar.background()->margins(), LuMargins(3, 3, 3, 3));
    const struct {
        int state;
        const char* name;
    } pictures[] = {
        {LuWidgetItem::StateNormal, "lugui:edit_normal.png"},
        {LuWidgetItem::StateHover, "lugui:edit_hover.png"},
        {LuWidgetItem::StatePressed, "lugui:edit_pressdown.png"},
        {LuWidgetItem::StateFocus, "lugui:edit_focus.png"},
        {LuWidgetItem::StateDisabled, "lugui:edit_disable.png"},
    };
    for (const auto& p : pictures) {
        EXPECT_EQ(layerImage(bar, p.state), LuImage(p.name)) << p.name;
        // Needed beside the comparison: two names that resolve to nothing could both give null
        // images and compare equal.
        EXPECT_FALSE(layerImage(bar, p.state).isNull()) << p.name;
    }
    ASSERT_NE(bar.chunk(), nullptr);
    EXPECT_EQ(bar.chunk()->objectName(), text(L"rect"));
    EXPECT_EQ(bar.chunk()->parentItem(), &bar);
    EXPECT_EQ(bar.chunk()->width(), 0);
}

TEST(LuProgressBarTest, ValuesAreClampedIntoTheRangeAndNotANumberIsIgnored)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double given;
        double expected;
    } cases[] = {
        {0.25, 0.25}, {1.5, 1.0}, {-1.0, 0.0}, {0.7, 0.7}, {std::nan(""), 0.7}, {inf, 1.0}, {-inf, 0.0},
    };
    LuProgressBar bar;
    for (const auto& c : cases) {
        bar.setValue(c.given);
        EXPECT_EQ(bar.value(), c.expected) << c.given;
        EXPECT_GE(bar.chunk()->width(), 0) << c.given;
        // 116 is the travel of a new bar, 120 less margins of 2 on the left and right.
        EXPECT_LE(bar.chunk()->width(), 116) << c.given;
    }
}

TEST(LuProgressBarTest, TheChunkIsTheValuesShareOfTheTravelBetweenTheMargins)
{
    LuProgressBar bar;
    bar.setValue(0.5);
    EXPECT_EQ(bar.chunk()->width(), 58) << "travel 116";
    bar.setValue(1);
    EXPECT_EQ(bar.chunk()->width(), 116);
    bar.setValue(0.333);
    // 116 * 0.333 is 38.6; rounding would give 39.
    EXPECT_EQ(bar.chunk()->width(), 38) << "truncated";
    bar.setValue(0);
    EXPECT_EQ(bar.chunk()->width(), 0);

    bar.setValue(0.5);
    bar.resize(220, 22);
    // (220 - 4) * 0.5 = 108, recomputed by the resize with no new setValue.
    EXPECT_EQ(bar.chunk()->width(), 108) << "the same fraction of the new travel";
    bar.setChunkMargins(10, 2, 10, 2);
    // (220 - 20) * 0.5 = 100, so new margins take effect at once.
    EXPECT_EQ(bar.chunk()->width(), 100);

    // A bar narrower than its margins, or lower than them, leaves the chunk as it was.
    bar.resize(15, 22);
    EXPECT_EQ(bar.chunk()->width(), 100);
    bar.resize(220, 3);
    EXPECT_EQ(bar.chunk()->width(), 100);
    bar.resize(220, 22);
    EXPECT_EQ(bar.chunk()->width(), 100);
    bar.resize(120, 22);
    // (120 - 20) * 0.5 = 50: the half survived the sizes that could not be used.
    EXPECT_EQ(bar.chunk()->width(), 50);
}

TEST(LuProgressBarTest, AMaximumOfZeroLeavesTheChunkAlone)
{
    LuProgressBar bar;
    bar.setValue(0.5);
    ASSERT_EQ(bar.chunk()->width(), 58);
    // The value is clamped to the new maximum, but 0 / 0 is no fraction, so the chunk keeps its
    // 58, also through the resize below.
    bar.setMaximum(0);
    EXPECT_EQ(bar.maximum(), 0.0);
    EXPECT_EQ(bar.value(), 0.0);
    EXPECT_EQ(bar.chunk()->width(), 58);
    bar.resize(200, 22);
    EXPECT_EQ(bar.chunk()->width(), 58);

    // Maxima that cannot be a range are refused.
    bar.setMaximum(-1);
    bar.setMaximum(std::nan(""));
    bar.setMaximum(std::numeric_limits<double>::infinity());
    // The earlier maximum stays in force after each refused one.
    EXPECT_EQ(bar.maximum(), 0.0);

    bar.setMaximum(4);
    bar.setValue(3);
    // The bar is still 200 wide from the resize above, so its travel is 200 - 4 = 196.
    EXPECT_EQ(bar.chunk()->width(), 147) << "trunc(196 * 3 / 4)";
}

TEST(LuProgressBarTest, AChunkImageKeepsTheChunkAtTheValueAndIsDrawnThatWide)
{
    WidgetTestScene world;
    auto* bar = new LuProgressBar(world.root);
    bar->setPos(10, 10);
    bar->setValue(0.5);
    bar->setChunkImage(text(L"uninstall:progressbar.png"));
    const LuImage picture("uninstall:progressbar.png");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(bar->chunk()->image(), picture);
    EXPECT_EQ(bar->chunk()->margins(), LuMargins(1, 0, 10, 0));
    EXPECT_EQ(bar->chunk()->width(), 58) << "the picture's own width says nothing about progress";
    // The height, unlike the width, is taken from the picture.
    EXPECT_EQ(bar->chunk()->height(), picture.size().y);

    // Only the chunk draws: the background shows no picture.
    for (int state = LuWidgetItem::StateNormal; state <= LuWidgetItem::StateDisabled; ++state)
        bar->background()->setImageName(state, text(L"lugui:no_such_picture.png"));
    LuDibSurface dib;
    world.draw(&dib);
    const LuRect inked = WidgetTestScene::inkedBounds(dib, WidgetTestScene::inked);
    EXPECT_EQ(inked.left, 10);
    // The bar stands at x 10 and the right edge is inclusive, so 58 pixels end at 67.
    EXPECT_EQ(inked.right, 10 + 58 - 1);

    // A chunk picture that resolves to nothing draws nothing.
    bar->setChunkImage(text(L"uninstall:no_such_chunk.png"));
    EXPECT_EQ(bar->chunk()->width(), 58);
    world.draw(&dib);
    EXPECT_TRUE(WidgetTestScene::inkedBounds(dib, WidgetTestScene::inked).isEmpty());
}

} // namespace
