#include "gui/text/LuGraphicsEditText.h"

#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"
#include "gui/text/LuInputFocusPainter.h"
#include "gui/text/LuTextDocument.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An edit-text item at (0, 0) of 100 x 20 inside a parent that has the caret.
class LuGraphicsEditTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.setFlag(LuGraphicsScene::OwnsItems);
        parent = new LuGraphicsItem(nullptr, &scene);
        parent->setGeometry(LuRectF(0, 0, 100, 20));
        item = new LuGraphicsEditText(parent);
        item->setGeometry(LuRectF(0, 0, 100, 20));
        LuInputFocusPainter::instance().start(parent);
    }
    void TearDown() override { LuInputFocusPainter::instance().stop(); }

    void draw()
    {
        surface.resize(LuPoint(100, 20));
        surface.begin();
        surface.clearRect(LuRect());
        {
            LuPainter painter(&surface);
            scene.drawItems(&painter, nullptr, parent->rect());
        }
        surface.end();
    }
    uint32_t pixel(int x, int y) const { return surface.bits()[(surface.height() - 1 - y) * surface.width() + x]; }
    // Pixels whose ink is mostly blue: the selection overlay.
    int bluePixels() const
    {
        int n = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) {
                const uint32_t p = pixel(x, y);
                if ((p >> 24) && (p & 0xFF) > ((p >> 16) & 0xFF) + 20)
                    ++n;
            }
        }
        return n;
    }
    bool caretColumnInked(int x) const
    {
        for (int y = 2; y < 18; ++y) {
            if (!(pixel(x, y) >> 24))
                return false;
        }
        return true;
    }

    LuGraphicsScene scene;
    LuGraphicsItem* parent = nullptr;
    LuGraphicsEditText* item = nullptr;
    LuDibSurface surface;
};

TEST_F(LuGraphicsEditTextTest, TheCaretShowsOnTheFirstPaintAfterARestartAndNotOnTheNext)
{
    LuInputFocusPainter& blinker = LuInputFocusPainter::instance();
    blinker.restart(false);
    blinker.restart(true);
    draw();
    EXPECT_TRUE(caretColumnInked(1)) << "the caret of an empty document stands at x 1";
    draw();
    EXPECT_FALSE(caretColumnInked(1));
    // A tick brings the next period: the caret hides in it, and shows in the one after.
    blinker.tick();
    draw();
    EXPECT_FALSE(caretColumnInked(1));
    blinker.tick();
    draw();
    EXPECT_TRUE(caretColumnInked(1));
}

TEST_F(LuGraphicsEditTextTest, OnlyTheItemsOfTheCaretWidgetDrawACaret)
{
    LuInputFocusPainter& blinker = LuInputFocusPainter::instance();
    LuGraphicsItem* other = new LuGraphicsItem(nullptr, &scene);
    blinker.start(other);
    blinker.restart(false);
    blinker.restart(true);
    draw();
    EXPECT_FALSE(caretColumnInked(1));
    EXPECT_EQ(blinker.period(), LuInputFocusPainter::Period) << "a paint of another widget's item uses no period";
    blinker.stop();
    EXPECT_EQ(blinker.target(), nullptr);
    EXPECT_FALSE(blinker.isBlinking());
}

TEST_F(LuGraphicsEditTextTest, TheSelectionIsATranslucentBlueOverlayAndNothingWithoutOne)
{
    item->document()->insertText(text(L"abcdef"), -1);
    item->document()->cursor().setPosition(3);
    item->document()->anchor().setPosition(3);
    draw();
    EXPECT_EQ(bluePixels(), 0);

    item->document()->anchor().setPosition(0);
    draw();
    const int selected = bluePixels();
    EXPECT_GT(selected, 0);
    // Scrolled: the overlay moves with the text.
    item->setScrollX(-10);
    draw();
    EXPECT_GT(bluePixels(), 0);
    EXPECT_LT(bluePixels(), selected);
}

TEST_F(LuGraphicsEditTextTest, AnEditTextItemClipsToItsShape)
{
    EXPECT_TRUE(item->testFlag(LuGraphicsItem::ItemClipsToShape));
    EXPECT_EQ(wide(item->objectName()), L"graphicsEditText");
    ASSERT_NE(item->document(), nullptr);
    ASSERT_NE(item->layoutEngine(), nullptr);
}

} // namespace
