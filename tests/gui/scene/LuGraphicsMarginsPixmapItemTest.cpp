/*
 * Tests an item that draws a picture in nine parts: corners keep their size, and edges and middle
 * are stretched to fill the rest. Most tests paint the item into a bitmap and read or count
 * pixels; where corners, edges and middle differ in colour, a pixel taken from the wrong part
 * shows. The rectangle arithmetic is also tested on its own, as is the repaint that a new picture
 * asks for.
 */
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"

#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

namespace {

const LuColor kRed(255, 0, 0);
const LuColor kGreen(0, 255, 0);
const LuColor kBlue(0, 0, 255);

// Corners red, edges green, middle blue, with 12-pixel margins.
LuImage nineGrid(int size)
{
    return painttest::makeImage(size, size, [size](int x, int y) {
        const bool edgeX = x < 12 || x >= size - 12;
        const bool edgeY = y < 12 || y >= size - 12;
        if (edgeX && edgeY)
            return kRed;
        return edgeX || edgeY ? kGreen : kBlue;
    });
}

// Paints onto a surface of exactly the item's size, rounded to whole pixels. The painter is gone
// before the caller reads the result.
std::unique_ptr<LuBitmapSurface> paintItem(LuGraphicsMarginsPixmapItem& item)
{
    std::unique_ptr<LuBitmapSurface> surface(
        new LuBitmapSurface(LuPoint(roundToInt(item.width()), roundToInt(item.height()))));
    LuPainter painter(surface.get());
    item.paint(&painter);
    return surface;
}

TEST(LuGraphicsMarginsPixmapItemTest, CenterSourcePullsInOnePixelWhenScaled)
{
    // The last two numbers of a LuRect are the last pixel, not a size: 0 to 99 is 100 pixels. In a
    // 40-pixel picture the middle is 12 to 27; when stretched it ends at 26, so that smoothing
    // does not reach the border. Each axis decides alone, and nothing is taken off where there is
    // no margin on that side or the middle is a single pixel.
    const struct {
        const char* name;
        LuRect target;
        LuPoint image;
        LuMargins margins;
        LuRect centerTarget;
        LuRect centerSource;
    } cases[] = {
        {"stretched", LuRect(0, 0, 99, 99), LuPoint(40, 40), LuMargins(12, 12, 12, 12), LuRect(12, 12, 87, 87),
         LuRect(12, 12, 26, 26)},
        {"same size", LuRect(0, 0, 39, 39), LuPoint(40, 40), LuMargins(12, 12, 12, 12), LuRect(12, 12, 27, 27),
         LuRect(12, 12, 27, 27)},
        {"no right or bottom margin", LuRect(0, 0, 99, 99), LuPoint(40, 40), LuMargins(12, 12, 0, 0),
         LuRect(12, 12, 99, 99), LuRect(12, 12, 39, 39)},
        {"one-pixel middle", LuRect(0, 0, 99, 99), LuPoint(25, 25), LuMargins(12, 12, 12, 12), LuRect(12, 12, 87, 87),
         LuRect(12, 12, 12, 12)},
        {"only wider", LuRect(5, 5, 104, 44), LuPoint(40, 40), LuMargins(12, 12, 12, 12), LuRect(17, 17, 92, 32),
         LuRect(12, 12, 26, 27)},
    };
    for (const auto& c : cases) {
        LuRect target;
        LuRect source;
        LuGraphicsMarginsPixmapItem::centerRects(c.target, c.image, c.margins, &target, &source);
        EXPECT_EQ(target, c.centerTarget) << c.name;
        EXPECT_EQ(source, c.centerSource) << c.name;
    }
}

TEST(LuGraphicsMarginsPixmapItemTest, ItemOfThePictureSizeDrawsItOnceUnscaled)
{
    const LuImage grid = nineGrid(40);
    LuGraphicsMarginsPixmapItem item;
    item.setImage(grid);
    EXPECT_EQ(item.rect(), LuRectF(0, 0, 40, 40));
    item.setMargins(LuMargins(12, 12, 12, 12));
    item.setDrawCenter(false); // the picture is drawn whole all the same
    auto surface = paintItem(item);
    EXPECT_EQ(surface->pixel(20, 20), kBlue);
    EXPECT_EQ(surface->pixel(0, 0), kRed);
    EXPECT_EQ(surface->pixel(20, 0), kGreen);
    // 40 by 40, so not one pixel was left out.
    EXPECT_EQ(painttest::countInked(*surface), 1600);
}

TEST(LuGraphicsMarginsPixmapItemTest, StretchedItemKeepsCornersAndFillsTheMiddleOnRequest)
{
    LuGraphicsMarginsPixmapItem item;
    item.setImage(nineGrid(40));
    item.setMargins(LuMargins(12, 12, 12, 12));
    item.resize(100, 100);

    item.setDrawCenter(false);
    auto hollow = paintItem(item);
    // 12 to 87 is the middle, 76 pixels each way, and it must stay fully transparent.
    EXPECT_EQ(painttest::countPixels(*hollow, LuRect(12, 12, 87, 87), [](const LuColor& c) { return c.alpha != 0; }), 0);
    // Four corners of 12 by 12, 144 pixels each, the same as in the picture: they were not
    // stretched.
    EXPECT_EQ(painttest::countPixels(*hollow, LuRect(0, 0, 99, 99), [](const LuColor& c) { return c == kRed; }),
              4 * 144);
    EXPECT_EQ(hollow->pixel(50, 5), kGreen);

    item.setDrawCenter(true);
    auto filled = paintItem(item);
    EXPECT_EQ(painttest::countPixels(*filled, LuRect(12, 12, 87, 87), [](const LuColor& c) { return c == kBlue; }),
              76 * 76)
        << "the pulled-in source keeps the green border out of the middle";
}

TEST(LuGraphicsMarginsPixmapItemTest, NewPictureOfTheSameSizeRepaints)
{
    LuGraphicsScene scene;
    // The scene deletes the item, so the test does not.
    scene.setFlag(LuGraphicsScene::OwnsItems);
    auto* item = new LuGraphicsMarginsPixmapItem(nullptr, &scene);
    item->setImage(painttest::solidImage(10, 10, kGreen));
    scene.processUpdates();
    ASSERT_FALSE(item->hasState(LuGraphicsItem::UpdatePending));

    // The size stays the same, so no geometry change can trigger the repaint; setImage has to ask
    // for it itself.
    item->setImage(painttest::solidImage(10, 10, kRed));
    EXPECT_TRUE(item->hasState(LuGraphicsItem::UpdatePending));
    scene.processUpdates();
}

TEST(LuGraphicsMarginsPixmapItemTest, WithoutMarginsThePictureIsScaledWhole)
{
    LuGraphicsMarginsPixmapItem item;
    item.setImage(painttest::solidImage(10, 10, kGreen));
    item.resize(30, 20);
    auto surface = paintItem(item);
    EXPECT_EQ(painttest::countInked(*surface), 600);

    item.resize(0, 20);
    // Made by hand, since paintItem would create a surface of width 0 for this item and there
    // would be nothing to look at.
    LuBitmapSurface empty(LuPoint(30, 20));
    LuPainter painter(&empty);
    item.paint(&painter);
    EXPECT_EQ(painttest::countInked(empty), 0);
}

} // namespace

namespace {

// Sides red, middle blue, stretched along one axis as the uninstaller's buttons are (a 37-pixel
// picture with 15-pixel sides into 90): at every offset the line between side and middle is
// whole. Wine's GDI+ left the middle's first line empty at some offsets.
TEST(LuGraphicsMarginsPixmapItemTest, AStretchedMiddleMeetsItsSidesAtEveryOffset)
{
    for (bool across : {true, false}) {
        SCOPED_TRACE(across ? "across" : "down");
        const LuImage image = painttest::makeImage(across ? 37 : 30, across ? 30 : 37, [across](int x, int y) {
            const int along = across ? x : y;
            // The middle is 15 to 21, 7 pixels. In the item of 90 it covers 15 to 74, so 60
            // pixels.
            return along < 15 || along >= 22 ? kRed : kBlue;
        });
        LuGraphicsMarginsPixmapItem item;
        item.setImage(image);
        item.setMargins(across ? LuMargins(15, 0, 15, 0) : LuMargins(0, 15, 0, 15));
        item.resize(across ? 90 : 30, across ? 30 : 90);
        // Collects the failures, so that one message lists them instead of up to 2000 separate
        // ones.
        std::string wrong;
        for (int offset = 0; offset < 400; ++offset) {
            LuBitmapSurface surface(across ? LuPoint(500, 40) : LuPoint(40, 500));
            LuPainter painter(&surface);
            painter.setTransform(across ? LuTransform::fromTranslate(offset, 3) : LuTransform::fromTranslate(3, offset));
            item.paint(&painter);
            // The pixels on both sides of each seam: 14 is the last of the first side, 15 and 16
            // start the middle, 74 ends it and 75 starts the far side. At the largest offset, 399
            // + 75 = 474 still lies on the 500-pixel surface.
            for (int at : {14, 15, 16, 74, 75}) {
                const LuColor c = across ? surface.pixel(offset + at, 10) : surface.pixel(10, offset + at);
                if (c != (at == 14 || at == 75 ? kRed : kBlue))
                    wrong += std::to_string(offset) + ":" + std::to_string(at) + " ";
            }
        }
        EXPECT_EQ(wrong, "") << "offset:pixel";
    }
}

} // namespace
