#include "gui/scene/LuGraphicsSimpleTextItem.h"

#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

class LuGraphicsSimpleTextItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.setFlag(LuGraphicsScene::OwnsItems);
        item = new LuGraphicsSimpleTextItem(nullptr, &scene);
    }
    void settle()
    {
        scene.processUpdates();
        ASSERT_FALSE(item->hasState(LuGraphicsItem::UpdatePending));
    }

    LuGraphicsScene scene;
    LuGraphicsSimpleTextItem* item = nullptr;
};

TEST_F(LuGraphicsSimpleTextItemTest, TakesTheMeasuredSizeOfItsText)
{
    EXPECT_EQ(item->font(), LuFont());
    item->setText(text(L"Velora"));
    EXPECT_EQ(item->rect(), item->font().boundingRect(text(L"Velora")));
    const double shortWidth = item->width();
    item->setText(text(L"Velora uninstall"));
    EXPECT_GT(item->width(), shortWidth);
    const double height = item->height();
    item->setPointSize(28);
    EXPECT_EQ(item->font().pointSize(), 28);
    EXPECT_GT(item->height(), 1.5 * height);
}

TEST_F(LuGraphicsSimpleTextItemTest, ColourAndTextChangesRepaint)
{
    item->setText(text(L"10"));
    settle();
    item->setColor(LuColor(200, 0, 0));
    EXPECT_TRUE(item->hasState(LuGraphicsItem::UpdatePending));
    EXPECT_EQ(item->font().color(), LuColor(200, 0, 0));
    settle();
    const LuRectF before = item->rect();
    item->setText(text(L"01")); // same measured size
    EXPECT_EQ(item->rect(), before);
    EXPECT_TRUE(item->hasState(LuGraphicsItem::UpdatePending));
}

TEST_F(LuGraphicsSimpleTextItemTest, InksInsideItsRectangle)
{
    item->setText(text(L"已成功卸载Velora"));
    item->setPos(10, 6);
    ASSERT_GT(item->width(), 0);
    LuBitmapSurface surface(LuPoint(240, 60));
    LuPainter painter(&surface);
    scene.drawItems(&painter, nullptr, LuRectF(0, 0, 240, 60));
    const LuRect ink = painttest::inkedBounds(surface);
    ASSERT_FALSE(ink.isEmpty());
    const LuRect box = item->sceneBoundingRect().toAlignedRect();
    EXPECT_TRUE(box.contains(ink)) << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom;
    EXPECT_GT(ink.width(), box.width() / 2);
}

} // namespace
