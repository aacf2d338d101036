/*
 * Checks that a simple text item takes its size from its font's measurement, schedules a repaint
 * when colour or text changes, and draws inside the rectangle it reports. The fixture puts one
 * item on a scene without a view; the repaint checks first flush the scene's pending updates, so a
 * pending state seen later comes from the change under test. The drawing check calls the item's
 * paint directly on a bitmap.
 */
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
    // The scene owns the item through OwnsItems, so no test frees it unless it takes the item out
    // of the scene first.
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
    // Widths and heights are compared with each other, not with fixed numbers, because the
    // measured values depend on the font in use.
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
    // Both strings hold the same two digits, so the rectangle stays equal and the pending update
    // can only come from the text change, not from a resize.
    const LuRectF before = item->rect();
    item->setText(text(L"01")); // same measured size
    EXPECT_EQ(item->rect(), before);
    EXPECT_TRUE(item->hasState(LuGraphicsItem::UpdatePending));
}

// The measured rectangle is the layout box it is drawn in: the text must stay on one line there.
TEST_F(LuGraphicsSimpleTextItemTest, InksInsideItsRectangleOnOneLine)
{
    const LuString savedFamily = LuFont::defaultFont().family();
    const wchar_t* families[] = {L"Microsoft YaHei", L"Liberation Sans"};
    for (const wchar_t* family : families) {
        for (int size : {12, 14, 16, 20}) {
            // Removing the item first takes it from the owning scene, so the delete is the only
            // one. The replacement is built after the family changes because a new item starts
            // with the default font.
            scene.removeItem(item);
            delete item;
            LuFont::setDefaultFamily(text(family));
            item = new LuGraphicsSimpleTextItem(nullptr, &scene);
            item->setPointSize(size);
            item->setText(text(L"已成功卸载Velora"));
            item->setPos(10, 6);
            ASSERT_GT(item->width(), 0);
            LuBitmapSurface surface(LuPoint(300, 100));
            LuPainter painter(&surface);
            item->paint(&painter);
            const LuRect ink = painttest::inkedBounds(surface);
            ASSERT_FALSE(ink.isEmpty());
            const LuRect box = item->rect().toAlignedRect();
            EXPECT_TRUE(box.contains(ink)) << size << ": ink " << ink.left << "," << ink.top << " " << ink.right << ","
                                           << ink.bottom << " box " << box.right << "," << box.bottom;
            // Text that wrapped would leave a much narrower ink area. A box 120 wide, for
            // instance, needs ink wider than 90.
            EXPECT_GT(ink.width(), box.width() * 3 / 4) << size;
        }
    }
    LuFont::setDefaultFamily(savedFamily);
}

} // namespace
