/*
 * Checks that a picture item adopts the size of its picture, stretches the picture when the item
 * is resized, and paints nothing when the named picture cannot be found. The drawing checks paint
 * into an in-memory bitmap and then measure which pixels received ink.
 */
#include "gui/scene/LuGraphicsPixmapItem.h"

#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LuGraphicsPixmapItemTest, TakesThePictureSizeAndScalesWithTheItem)
{
    LuGraphicsScene scene;
    scene.setFlag(LuGraphicsScene::OwnsItems);
    auto* item = new LuGraphicsPixmapItem(nullptr, &scene);
    item->setImage(painttest::solidImage(20, 10, LuColor(255, 0, 0)));
    EXPECT_EQ(item->rect(), LuRectF(0, 0, 20, 10));
    EXPECT_TRUE(item->hasState(LuGraphicsItem::UpdatePending));

    LuBitmapSurface natural(LuPoint(60, 60));
    {
        LuPainter painter(&natural);
        scene.drawItems(&painter, nullptr, LuRectF(0, 0, 60, 60));
    }
    // Ink bounds are inclusive pixel indices, so a picture 20 wide and 10 high at the origin ends
    // at 19, 9.
    EXPECT_EQ(painttest::inkedBounds(natural), LuRect(0, 0, 19, 9));

    item->resize(40, 30);
    LuBitmapSurface scaled(LuPoint(60, 60));
    {
        LuPainter painter(&scaled);
        scene.drawItems(&painter, nullptr, LuRectF(0, 0, 60, 60));
    }
    EXPECT_EQ(painttest::inkedBounds(scaled), LuRect(0, 0, 39, 29));
    // 40 x 30 = 1200, so the stretched picture fills the new rectangle without gaps.
    EXPECT_EQ(painttest::countInked(scaled), 1200);
}

TEST(LuGraphicsPixmapItemTest, NullPictureDrawsNothing)
{
    LuGraphicsPixmapItem item;
    item.setImageName(LuString::fromUtf16(L"lugui:no_such_picture.png"));
    EXPECT_TRUE(item.image().isNull());
    EXPECT_EQ(item.rect(), LuRectF(0, 0, 0, 0));
    // The item gets a real size first, so the blank surface is due to the missing picture and not
    // to an empty rectangle.
    item.resize(10, 10);
    LuBitmapSurface surface(LuPoint(10, 10));
    LuPainter painter(&surface);
    item.paint(&painter);
    EXPECT_EQ(painttest::countInked(surface), 0);
}

TEST(LuGraphicsPixmapItemTest, LoadsThemePicturesByName)
{
    LuGraphicsPixmapItem item;
    item.setImageName(LuString::fromUtf16(L"lugui:shadow.png"));
    ASSERT_FALSE(item.image().isNull());
    EXPECT_EQ(item.rect(), LuRectF(0, 0, 66, 66));
}

} // namespace
