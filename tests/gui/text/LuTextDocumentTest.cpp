/*
 * Checks how a text document inserts and removes units, asks its validaters, limits its length and
 * keeps its format runs in step with the text. A change passes the validaters twice: an objection
 * before it stops it, an objection after it only turns the answer to false. Surrogate pairs
 * inserted as text go in whole or not at all. Each test builds its own document, and fills it
 * before adding a vetoing validater or a small maximum when the starting text must get in
 * unhindered.
 */
#include "gui/text/LuTextDocument.h"

#include "gui/text/LuCharFormat.h"
#include "gui/text/LuTextFormat.h"
#include "gui/text/LuTextLayoutEngine.h"

#include "TextTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A position of -1 means the end of the text. The answer is the number of units that got in, not
// whether the call succeeded.
struct InsertCase {
    const char* name;
    const wchar_t* before;
    const wchar_t* inserted;
    int position;
    bool vetoBefore;
    const wchar_t* after;
    int answer;
};

TEST(LuTextDocumentTest, InsertTextCountsTheUnitsTheValidatersLetIn)
{
    const InsertCase cases[] = {
        {"at -1 into an empty document", L"", L"abc", -1, false, L"abc", 3},
        {"at -1 after text", L"xy", L"abc", -1, false, L"xyabc", 3},
        {"in the middle, in order", L"xy", L"abc", 1, false, L"xabcy", 3},
        {"at the start", L"xy", L"ab", 0, false, L"abxy", 2},
        {"vetoed before each unit", L"xy", L"abc", -1, true, L"xy", 0},
        {"vetoed into an empty document", L"", L"abc", 0, true, L"", 0},
        {"past the end", L"xy", L"abc", 7, false, L"xy", 0},
        {"a surrogate pair and CJK", L"", L"a\xD83D\xDE00\x4E2D", -1, false, L"a\xD83D\xDE00\x4E2D", 4},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        LuTextDocument document;
        // Goes in before the validater is added, so the starting text is never vetoed.
        document.insertText(text(c.before), -1);
        // The last argument is what the validater answers when asked, so a row with vetoBefore set
        // makes it answer false.
        RecordingValidater veto(LuDocumentValidater::Insertions, LuDocumentValidater::BeforeChange, !c.vetoBefore);
        document.addValidater(&veto);
        EXPECT_EQ(document.insertText(text(c.inserted), c.position), c.answer);
        EXPECT_EQ(wide(document.text()), std::wstring(c.after));
    }
}

TEST(LuTextDocumentTest, ValidatersAreAskedInOrderForTheirOperationAndPhase)
{
    LuTextDocument document;
    RecordingValidater before(LuDocumentValidater::Insertions, LuDocumentValidater::BeforeChange, true);
    RecordingValidater after(LuDocumentValidater::Insertions | LuDocumentValidater::Removals,
                             LuDocumentValidater::AfterChange, true);
    RecordingValidater disabled(LuDocumentValidater::Insertions, LuDocumentValidater::BeforeChange, false);
    // This one would refuse the insertions below. They succeed because a disabled validater is not
    // asked.
    disabled.setEnabled(false);
    document.addValidater(&before);
    document.addValidater(&after);
    document.addValidater(&disabled);

    // The text goes from "a" to "ba", and removing unit 1 then leaves "b".
    EXPECT_TRUE(document.insertChar(L'a', -1));
    EXPECT_TRUE(document.insertChar(L'b', 0));
    EXPECT_TRUE(document.removeChar(1));
    EXPECT_EQ(wide(document.text()), L"b");
    ASSERT_EQ(before.inserts.size(), 2u);
    EXPECT_EQ(before.inserts[1].unit, L'b');
    EXPECT_EQ(before.inserts[1].position, 0);
    // This validater was registered for insertions alone, so the removal passes it by.
    EXPECT_TRUE(before.removes.empty());
    ASSERT_EQ(after.removes.size(), 1u);
    // The validater is told the removed unit and its old position even though the unit has already
    // left the text.
    EXPECT_EQ(after.removes[0].unit, L'a');
    EXPECT_EQ(after.removes[0].position, 1);
    EXPECT_TRUE(disabled.inserts.empty());
}

TEST(LuTextDocumentTest, AnObjectionAfterTheChangeKeepsTheChangeButAnswersFalse)
{
    LuTextDocument document;
    RecordingValidater after(LuDocumentValidater::Insertions | LuDocumentValidater::Removals,
                             LuDocumentValidater::AfterChange, false);
    document.addValidater(&after);
    // False does not mean that nothing happened here: the unit is in the text, as the length
    // shows.
    EXPECT_FALSE(document.insertChar(L'a', -1));
    EXPECT_EQ(document.length(), 1);
    EXPECT_FALSE(document.removeChar(0));
    EXPECT_EQ(document.length(), 0);
}

struct LengthCase {
    int maximum;
    int held;
    bool accepted;
};

// The check counts what the document already holds, so it can reach one unit past the maximum.
TEST(LuTextDocumentTest, TheMaximumLengthRefusesOnceTheDocumentHoldsMore)
{
    // A unit is refused when the number already held is greater than the maximum. With a maximum
    // of 3, holding 3 still takes a fourth, and holding 4 refuses a fifth. A maximum of 0 switches
    // the check off.
    const LengthCase cases[] = {
        {65536, 65535, true},  // the 65536th unit
        {65536, 65536, true},  // the 65537th
        {65536, 65537, false}, // the 65538th
        {3, 3, true},
        {3, 4, false},
        {0, 70000, true}, // no maximum
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "maximum " << c.maximum << ", holding " << c.held);
        LuTextDocument document;
        // A new document starts with a maximum of 65536, which would stop the filling loop in the
        // row that holds 70000.
        document.setMaximumLength(0);
        for (int i = 0; i < c.held; ++i)
            ASSERT_TRUE(document.insertChar(L'x', -1));
        // Lowering the maximum under the present length removes nothing; it only affects later
        // insertions.
        document.setMaximumLength(c.maximum);
        EXPECT_EQ(document.insertChar(L'y', -1), c.accepted);
        EXPECT_EQ(document.length(), c.held + (c.accepted ? 1 : 0));
    }
}

TEST(LuTextDocumentTest, ASurrogatePairGoesInWholeOrNotAtAll)
{
    const wchar_t pair[] = L"\xD83D\xDE00";
    struct Case {
        int held;
        int answer;
    };
    // Maximum 3: holding 2 both halves fit (the second is the fourth unit), holding 3 the
    // second half would be refused, so neither goes in.
    const Case cases[] = {{2, 2}, {3, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        LuTextDocument document;
        // Takes the first held units of the literal, so no row can hold more than its four.
        document.insertText(LuString::fromUtf16(L"xxxx", c.held), -1);
        document.setMaximumLength(3);
        EXPECT_EQ(document.insertText(text(pair), -1), c.answer);
        EXPECT_EQ(document.length(), c.held + c.answer);
    }

    // A validater that refuses the second half takes the first one back out.
    LuTextDocument document;
    // Refuses just the units from DC00 to DFFF, the second halves of pairs, and lets all others
    // in.
    struct LowVeto : RecordingValidater {
        LowVeto() : RecordingValidater(Insertions, BeforeChange, true) {}
        bool checkInsert(wchar_t unit, int position) override
        {
            // Called for its recording only; its answer is dropped in favour of the range check.
            RecordingValidater::checkInsert(unit, position);
            return !(unit >= 0xDC00 && unit <= 0xDFFF);
        }
    } veto;
    document.addValidater(&veto);
    // The pair's first half goes in and comes out again when the second is refused. It is not
    // counted, so the answer is 2 for "a" and "b", and the insertion goes on after the refused
    // pair.
    EXPECT_EQ(document.insertText(text(L"a\xD83D\xDE00" L"b"), -1), 2);
    EXPECT_EQ(wide(document.text()), L"ab");
}

TEST(LuTextDocumentTest, RemovingTheOnlyUnitOfALaterRunDropsThatRun)
{
    struct Case {
        const char* name;
        int removed;
        int runs;
        int secondStart;
    };
    // "abcd" with a second run from 2 to 3 ("c") and a third from 3 ("d").
    const Case cases[] = {
        {"the only unit of the middle run", 2, 2, 2},
        {"the only unit of the last run", 3, 2, 2},
        {"a unit before the later runs", 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuTextDocument document;
        document.insertText(text(L"abcd"), -1);
        // Each split hands its format over to the document. The runs now start at 0, 2 and 3.
        ASSERT_TRUE(document.splitRun(2, std::unique_ptr<LuCharFormat>(new LuCharFormat())));
        ASSERT_TRUE(document.splitRun(3, std::unique_ptr<LuCharFormat>(new LuCharFormat())));
        ASSERT_EQ(document.runCount(), 3);
        // Removing unit 2 or 3 empties a run, which is dropped and leaves starts 0 and 2. Removing
        // unit 0 empties none but moves the later starts down by one, from 2 and 3 to 1 and 2.
        EXPECT_TRUE(document.removeChar(c.removed));
        EXPECT_EQ(document.runCount(), c.runs);
        EXPECT_EQ(document.runStart(0), 0);
        EXPECT_EQ(document.runStart(1), c.secondStart);
    }
}

TEST(LuTextDocumentTest, RunsStartWhereTheyWereSplitAndMoveWithInsertions)
{
    LuTextDocument document;
    document.insertText(text(L"abcd"), -1);
    // A split at 0 or at the length, 4, would leave a run without text, so both are refused.
    EXPECT_FALSE(document.splitRun(0, std::unique_ptr<LuCharFormat>(new LuCharFormat())));
    EXPECT_FALSE(document.splitRun(4, std::unique_ptr<LuCharFormat>(new LuCharFormat())));
    ASSERT_TRUE(document.splitRun(2, std::unique_ptr<LuCharFormat>(new LuCharFormat())));
    // A run already starts at 2, and a second one there would be empty.
    EXPECT_FALSE(document.splitRun(2, std::unique_ptr<LuCharFormat>(new LuCharFormat())));
    document.insertChar(L'x', 2); // at the run's start: the run stays
    EXPECT_EQ(document.runStart(1), 2);
    // An insertion before the run's start pushes it on, from 2 to 3; the one at the start itself
    // joined the run.
    document.insertChar(L'y', 1);
    EXPECT_EQ(document.runStart(1), 3);
    EXPECT_EQ(document.runEnd(1), document.length());
    // Compares the format pointers: each run has a format object of its own.
    EXPECT_NE(document.runFormat(0), document.runFormat(1));
}

TEST(LuTextDocumentTest, ClearEmptiesTheTextPastAVetoingValidater)
{
    LuTextDocument document;
    document.insertText(text(L"abc"), -1);
    document.splitRun(1, std::unique_ptr<LuCharFormat>(new LuCharFormat()));
    // Cursor and anchor are moved off 0 so that the check after clear() shows they were reset.
    document.cursor().setPosition(2);
    document.anchor().setPosition(3);
    // Refuses every removal, which would stop removeChar() but must not stop clear().
    RecordingValidater veto(LuDocumentValidater::Removals, LuDocumentValidater::BeforeChange, false);
    document.addValidater(&veto);
    document.clear();
    EXPECT_EQ(document.length(), 0);
    EXPECT_TRUE(document.text().isEmpty());
    EXPECT_EQ(document.runCount(), 1);
    EXPECT_EQ(document.cursor().position(), 0);
    EXPECT_EQ(document.anchor().position(), 0);
    // Each unit was still offered, last first.
    ASSERT_EQ(veto.removes.size(), 3u);
    // Going from the end, the units are offered at positions 2, 1 and 0, so the last one offered
    // is "a".
    EXPECT_EQ(veto.removes[0].position, 2);
    EXPECT_EQ(veto.removes[2].unit, L'a');
    EXPECT_FALSE(document.removeChar(0));
}

TEST(LuTextDocumentTest, ANewDocumentHasOneRunAndOneBlock)
{
    LuTextDocument document;
    EXPECT_EQ(document.runCount(), 1);
    EXPECT_NE(document.runFormat(0), nullptr);
    EXPECT_EQ(document.blockCount(), 1);
    ASSERT_NE(document.blockFormat(0), nullptr);
    EXPECT_FALSE(document.blockFormat(0)->flag());
    EXPECT_EQ(document.maximumLength(), 65536);
    // An index outside the text answers 0 instead of failing; in an empty document 0 itself is
    // already outside.
    EXPECT_EQ(document.at(0), 0);
    EXPECT_EQ(document.at(-1), 0);
}

// A pair and a CJK character each measure as one glyph: wider than nothing, and the pair not
// as the two lone halves would.
TEST(LuTextDocumentTest, CharFormatsMeasureExactlyWhatThePainterBoxesRoundUp)
{
    LuCharFormat format;
    const LuString samples[] = {text(L"a"), text(L"Velora ab"), text(L"\x4E2D\x6587"), text(L"\xD83D\xDE00")};
    for (const LuString& sample : samples) {
        // The exact size may have fractions, while the font's box has each side rounded up to a
        // whole number: a width of 12.3 would give a box of 13.
        const LuPointF exact = format.measure(sample);
        const LuRectF box = format.font().boundingRect(sample);
        EXPECT_GT(exact.x, 0);
        EXPECT_DOUBLE_EQ(std::ceil(exact.x), box.width);
        EXPECT_DOUBLE_EQ(std::ceil(exact.y), box.height);
    }
    EXPECT_GT(format.measure(text(L"ab")).x, format.measure(text(L"a")).x);
    EXPECT_GT(format.measure(text(L"a ")).x, format.measure(text(L"a")).x) << "trailing blanks count";
    EXPECT_EQ(format.measure(LuString()).x, 0);
    EXPECT_GT(format.measure(text(L"\x4E2D")).x, 0);
}

} // namespace
