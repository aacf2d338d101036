/*
 * Checks where the layout engine puts the caret, which character it finds under an x, which
 * rectangle a selection covers and how runs wrap. The tests share one rectangle and build their
 * expected numbers from the measure of the document's first format, so they follow whatever font
 * is in use. Caret and selection are read from the document's cursor and anchor, so a test sets
 * those before it asks the engine. Hit testing takes an origin point and an x instead.
 */
#include "gui/text/LuTextLayoutEngine.h"

#include "gui/text/LuCharFormat.h"
#include "gui/text/LuTextDocument.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LuTextLayoutEngineTest : public ::testing::Test {
protected:
    // Measures with the format of run 0, so an expected value for another run holds only while
    // that run's format measures alike.
    double width(const wchar_t* s) { return document.runFormat(0)->measure(text(s)).x; }
    double height(const wchar_t* s) { return document.runFormat(0)->measure(text(s)).y; }

    LuTextDocument document;
    LuTextLayoutEngine engine;
    // Left edge 10, top 5, height 19: the caret of an empty document is expected at x 10 + 1 = 11,
    // from y 5 to 5 + 19 = 24.
    const LuRectF r = LuRectF(10, 5, 200, 19);
};

TEST_F(LuTextLayoutEngineTest, TheCaretOfAnEmptyDocumentStandsOnePixelInAtFullHeight)
{
    LuPointF top, bottom;
    ASSERT_TRUE(engine.caretLine(document, r, top, bottom));
    EXPECT_EQ(top, LuPointF(11, 5));
    EXPECT_EQ(bottom, LuPointF(11, 24));
}

TEST_F(LuTextLayoutEngineTest, TheCaretFollowsTheExactWidthOfTheTextBeforeIt)
{
    document.insertText(text(L"ab"), -1);
    struct Case {
        int position;
        double x;
        double bottom;
    };
    // Position 0 has no text before it and keeps the rectangle's full height. Later positions end
    // at the height of the text before them, and take 2 off its width at position 1 but 3 at the
    // end of the text.
    const Case cases[] = {
        {0, 11, 24},
        {1, 10 + width(L"a") - 2, 5 + height(L"a")},
        {2, 10 + width(L"ab") - 3, 5 + height(L"ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        document.cursor().setPosition(c.position);
        LuPointF top, bottom;
        ASSERT_TRUE(engine.caretLine(document, r, top, bottom));
        EXPECT_DOUBLE_EQ(top.x, c.x);
        EXPECT_DOUBLE_EQ(bottom.x, c.x);
        EXPECT_DOUBLE_EQ(top.y, 5);
        EXPECT_DOUBLE_EQ(bottom.y, c.bottom);
    }
}

TEST_F(LuTextLayoutEngineTest, HitTestingFindsTheCharacterUnderX)
{
    document.insertText(text(L"Velora ab"), -1);
    const LuPointF origin(10, 5);
    struct Case {
        const char* name;
        double x;
        int index;
    };
    // The first character reaches to 10 + 1 + width(V) - 2, so half a pixel further on is index 1.
    // Beyond the text the answer is its length, 9, not the last character's index, 8.
    const Case cases[] = {
        {"left of the text", 0, 0},
        {"the left half of the first character", 10 + width(L"V") / 4, 0},
        {"just inside the second character", 10 + 1 + width(L"V") - 2 + 0.5, 1},
        {"beyond the end", 10 + width(L"Velora ab") + 40, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.hitTest(document, origin, c.x), c.index);
    }
    // Every answer is where the walk from the start stops.
    for (double x = 0; x < 10 + width(L"Velora ab") + 5; x += 0.5) {
        int walked = 9;
        for (int j = 0; j < 9; ++j) {
            // The right edge of character j comes from the whole prefix up to and including j, not
            // from a sum of single widths. The first edge at or past x wins, so an x left of the
            // origin gives 0.
            if (origin.x + 1 + width(wide(document.mid(0, j + 1)).c_str()) - 2 >= x) {
                walked = j;
                break;
            }
        }
        ASSERT_EQ(engine.hitTest(document, origin, x), walked) << "x " << x;
    }
}

TEST_F(LuTextLayoutEngineTest, HitTestingNeverLandsInsideASurrogatePair)
{
    document.insertText(text(L"\xD83D\xDE00\x4E2D\xD83D\xDE01"), -1);
    for (double x = 0; x < 10 + width(L"\xD83D\xDE00\x4E2D\xD83D\xDE01") + 5; x += 0.5) {
        const int index = engine.hitTest(document, LuPointF(10, 5), x);
        // The text is five UTF-16 units: a pair, a single unit, a pair. Indices 1 and 4 would
        // split a pair, which leaves 0, 2, 3 and 5.
        ASSERT_TRUE(index == 0 || index == 2 || index == 3 || index == 5) << "x " << x << " index " << index;
    }
}

TEST_F(LuTextLayoutEngineTest, ASelectionIsTheSameWhicheverWayItWasMade)
{
    document.insertText(text(L"abcde"), -1);

    std::vector<LuRectF> none;
    // Nothing has been selected yet: the answer is false and the list stays empty.
    EXPECT_FALSE(engine.selectionRects(document, r, none));
    EXPECT_TRUE(none.empty());

    std::vector<LuRectF> forward, backward;
    document.anchor().setPosition(1);
    document.cursor().setPosition(3);
    ASSERT_TRUE(engine.selectionRects(document, r, forward));
    document.anchor().setPosition(3);
    document.cursor().setPosition(1);
    ASSERT_TRUE(engine.selectionRects(document, r, backward));
    ASSERT_EQ(forward.size(), 1u);
    ASSERT_EQ(backward.size(), 1u);
    EXPECT_EQ(forward[0], backward[0]);

    LuPointF oneTop, oneBottom, threeTop, threeBottom;
    document.cursor().setPosition(1);
    engine.caretLine(document, r, oneTop, oneBottom);
    document.cursor().setPosition(3);
    engine.caretLine(document, r, threeTop, threeBottom);
    EXPECT_DOUBLE_EQ(forward[0].x, oneTop.x);
    // The rectangle includes the pixel column of the right caret, hence the 1: carets at x 17 and
    // 31 would give a width of 15. The height counts its last row the same way.
    EXPECT_DOUBLE_EQ(forward[0].width, threeTop.x - oneTop.x + 1);
    EXPECT_DOUBLE_EQ(forward[0].height, threeBottom.y - threeTop.y + 1);
}

TEST_F(LuTextLayoutEngineTest, RunsGoLeftToRightAndWrapOnceALineHasGrownPastTheWidth)
{
    std::vector<LuRectF> rects;
    std::vector<LuCharFormat*> formats;
    std::vector<LuString> texts;
    // An empty document is laid out successfully into no runs, so true does not promise a
    // rectangle.
    EXPECT_TRUE(engine.layoutRuns(document, r, rects, formats, texts));
    EXPECT_TRUE(rects.empty());

    document.insertText(text(L"abcdef"), -1);
    // Split positions count from the start of the document: 2 and then 4 leave "ab", "cd" and
    // "ef".
    document.splitRun(2, std::unique_ptr<LuCharFormat>(new LuCharFormat()));
    document.splitRun(4, std::unique_ptr<LuCharFormat>(new LuCharFormat()));
    // Ends halfway through "cd". That run still starts inside the width, so it stays on the first
    // line and only the run after it wraps.
    const LuRectF narrow(0, 0, width(L"ab") + width(L"cd") / 2, 19);
    ASSERT_TRUE(engine.layoutRuns(document, narrow, rects, formats, texts));
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(wide(texts[1]), L"cd");
    EXPECT_EQ(formats[1], document.runFormat(1));
    EXPECT_DOUBLE_EQ(rects[1].x, width(L"ab"));
    EXPECT_DOUBLE_EQ(rects[1].y, 0);
    // "cd" took the line past the width: "ef" starts the next line.
    EXPECT_DOUBLE_EQ(rects[2].x, 0);
    EXPECT_DOUBLE_EQ(rects[2].y, height(L"cd"));

    LuRectF bounds;
    engine.setRect(narrow);
    ASSERT_TRUE(engine.boundingRect(document, narrow, bounds));
    // The first line overhangs the narrow rectangle by half of "cd", so the bounds must grow to
    // the line's width.
    EXPECT_DOUBLE_EQ(bounds.width, std::max(narrow.width, width(L"ab") + width(L"cd")));
}

} // namespace
