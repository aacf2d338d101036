/*
 * Paints an edit-text item through its scene into a memory surface and judges the caret, the
 * selection and the text by reading the pixels back. The fixture builds a parent with the item
 * inside it and gives the parent the caret; draw() then produces a fresh picture each time. The
 * caret state lives in a shared LuInputFocusPainter, so tests set it explicitly and TearDown stops
 * it.
 */
#include "gui/text/LuGraphicsEditText.h"

#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"
#include "gui/text/LuInputFocusPainter.h"
#include "gui/text/LuTextDocument.h"
#include "gui/text/LuTextLayoutEngine.h"
#include "gui/text/LuCharFormat.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// An edit-text item at (0, 0) of 100 x 20 inside a parent that has the caret.
class LuGraphicsEditTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing in the fixture deletes parent or item; the scene is flagged as their owner.
        scene.setFlag(LuGraphicsScene::OwnsItems);
        parent = new LuGraphicsItem(nullptr, &scene);
        parent->setGeometry(LuRectF(0, 0, 100, 20));
        item = new LuGraphicsEditText(parent);
        item->setGeometry(LuRectF(0, 0, 100, 20));
        LuInputFocusPainter::instance().start(parent);
    }
    // Drops the target, so the shared painter does not keep a pointer to this test's parent.
    void TearDown() override { LuInputFocusPainter::instance().stop(); }

    void draw()
    {
        surface.resize(LuPoint(100, 20));
        surface.begin();
        surface.clearRect(LuRect());
        {
            // The inner block destroys the painter before the surface ends its drawing.
            LuPainter painter(&surface);
            scene.drawItems(&painter, nullptr, parent->rect());
        }
        surface.end();
    }
    // Rows are stored bottom-up: y 0 of a surface 20 high is row 19, which starts at index 1900.
    uint32_t pixel(int x, int y) const { return surface.bits()[(surface.height() - 1 - y) * surface.width() + x]; }
    // Pixels whose ink is mostly blue: the selection overlay.
    int bluePixels() const
    {
        int n = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) {
                const uint32_t p = pixel(x, y);
                // Grey or black ink has equal channels and is skipped; blue must exceed red by
                // more than 20 in a pixel that is not fully transparent.
                if ((p >> 24) && (p & 0xFF) > ((p >> 16) & 0xFF) + 20)
                    ++n;
            }
        }
        return n;
    }
    bool caretColumnInked(int x) const
    {
        // One blank pixel between rows 2 and 17 is enough to say no; the two rows at the top and
        // bottom are left out.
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
    // Switching off and on again gives a fresh period, whatever state SetUp left.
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
    // A paint that draws the caret uses up the period, so an untouched value shows that this item
    // left it alone.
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

    // The anchor at 0 and the cursor at 3 select the first three characters.
    item->document()->anchor().setPosition(0);
    draw();
    const int selected = bluePixels();
    EXPECT_GT(selected, 0);
    // Scrolled: the overlay moves with the text.
    item->setScrollX(-10);
    // The text has moved 10 pixels left and its start is cut off at the edge, so some blue
    // remains, but less.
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

// A long line is drawn only where the field shows it; what shows must be what the whole line
// drawn at the same place gives, wherever the field is scrolled to.
TEST_F(LuGraphicsEditTextTest, ALongLineShowsTheSamePixelsAsTheWholeLineDrawnAtItsPlace)
{
    std::wstring line;
    // Mixes plain letters and spaces with Chinese characters and emoji, which take two UTF-16
    // units each. The 1500 steps give 1500 + 30 + 21 = 1551 units, so the line has many places
    // where a cut could go wrong.
    for (int i = 0; i < 1500; ++i)
        line += i % 50 == 20 ? std::wstring(L"\u4E2D\u6587") : i % 70 == 33 ? std::wstring(L"\U0001F600") : std::wstring(1, wchar_t(i % 9 == 8 ? L' ' : L'a' + i % 26));
    LuTextDocument* document = item->document();
    document->setMaximumLength(0);
    ASSERT_EQ(document->insertText(LuString::fromUtf16(line.c_str(), int(line.size())), -1), int(line.size()));
    LuInputFocusPainter::instance().restart(false); // no caret in either picture

    std::vector<LuRectF> rects;
    std::vector<LuCharFormat*> formats;
    std::vector<LuString> texts;
    ASSERT_TRUE(item->layoutEngine()->layoutRuns(*document, item->boundingRect(), rects, formats, texts));
    // The comparison below draws only entry 0, so the whole line has to be a single run.
    ASSERT_EQ(rects.size(), 1u);
    const double width = rects[0].width;
    // Covers the start, the inside and the end of the line. With -width + 150 the line ends beyond
    // the 100-pixel field; with -width + 60 it ends inside and leaves 40 blank columns.
    for (double scroll : {0.0, -37.0, -std::round(width / 3), -std::round(width / 2) - 5, -std::round(width) + 150, -std::round(width) + 60}) {
        SCOPED_TRACE(scroll);
        item->setScrollX(scroll);
        draw();
        // Copied, because the same surface is about to receive the reference picture.
        const std::vector<uint32_t> shown(surface.bits(), surface.bits() + 100 * 20);

        surface.begin();
        surface.clearRect(LuRect());
        {
            LuPainter painter(&surface);
            formats[0]->draw(texts[0], rects[0].translated(LuPointF(scroll, 0)), &painter);
        }
        surface.end();
        int differing = 0;
        int inked = 0;
        for (int i = 0; i < 100 * 20; ++i) {
            differing += shown[size_t(i)] != surface.bits()[i];
            inked += (shown[size_t(i)] >> 24) != 0;
        }
        // Guards against two blank pictures passing as equal.
        EXPECT_GT(inked, 20) << "text shows in the field";
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
