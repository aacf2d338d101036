/*
 * Sends synthetic character, key and mouse events through a graphics scene to one focused edit
 * field, then checks the text, cursor, anchor, clipboard, scroll offset and caret that result. The
 * fixture builds the scene afresh for each test; input enters by type(), key() and mouse(), and
 * results are read straight from the field's document. A recorder connected to the field's edit
 * signal logs the changes unit by unit, so tests can check their order as well as the end state. A
 * selection is the span between anchor and cursor, whichever comes first, and positions count
 * UTF-16 units.
 */
#include "gui/text/LuSimpleEdit.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuEvents.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuInputFocusPainter.h"
#include "gui/text/LuSimpleEditEventHandler.h"
#include "gui/text/LuTextDocument.h"
#include "gui/text/LuTextLayoutEngine.h"
#include "gui/window/LuClipboard.h"

#include "TextTestSupport.h"
#include "tests/support/ClipboardTestLock.h"

#include <windows.h>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The two containers grow together, so entry i of each belongs to the same event. In the tests
// below kind 1 marks an inserted unit and kind 2 a removed one.
class EditRecorder : public LuSlotTarget {
public:
    void onEdit(LuGraphicsItem*, LuEvent* event)
    {
        // The cast is unchecked. It holds because SetUp() connects this slot under the class
        // record of LuTextEditEvent; connecting it for another event class would break it.
        auto* edit = static_cast<LuTextEditEvent*>(event);
        kinds.push_back(edit->changeKind);
        units.push_back(edit->character);
    }
    std::vector<int> kinds;
    std::wstring units;
};

// Unscoped and based on uint8_t, so that the values convert without a cast to the modifier
// argument of key() and to the table rows.
enum Modifiers : uint8_t {
    None = 0,
    Shift = LuKeyEvent::ShiftBit,
    Control = LuKeyEvent::ControlBit,
    ControlShift = LuKeyEvent::ControlBit | LuKeyEvent::ShiftBit,
};

// A focused edit field at (10, 10) in a scene with the default handlers.
class LuSimpleEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test touches the
        // clipboard without holding the lock.
        ASSERT_TRUE(clipboardLock.isHeld());
        // The items made with new below have no delete in the fixture; this flag leaves them to
        // the scene.
        scene.setFlag(LuGraphicsScene::OwnsItems);
        scene.setEventHandler(new LuDefaultSceneEventHandler());
        // A scene larger than the field, so that repainting the field is not a full update.
        auto* ground = new LuGraphicsItem(nullptr, &scene);
        ground->setGeometry(LuRectF(0, 0, 300, 200));
        edit = new LuSimpleEdit();
        scene.addItem(edit);
        edit->setPos(10, 10);
        // type() and key() name no receiver, so the field needs the focus for their events to
        // reach it. Taking the focus also starts the caret.
        scene.setFocusItem(edit, 0);
        edit->eventSignals()->connect(LuTextEditEvent::staticClassRecord(), &recorder, &EditRecorder::onEdit);
    }
    // The painter is one shared instance that outlives the fixture and has the field as its
    // target. It is stopped here because the scene, a member, is destroyed only after TearDown().
    void TearDown() override { LuInputFocusPainter::instance().stop(); }

    LuTextDocument& document() { return *edit->editText()->document(); }
    int pos() { return document().cursor().position(); }
    int anc() { return document().anchor().position(); }
    // Appends at -1 and does not replace, so a test that calls this again must clear the document
    // first. The positions are set after the insertion because they are clamped to the text's
    // length. The recorder is emptied last, so the events of this insertion don't count in the
    // test.
    void setText(const wchar_t* s, int anchor, int cursor)
    {
        document().insertText(text(s), -1);
        document().anchor().setPosition(anchor);
        document().cursor().setPosition(cursor);
        recorder.kinds.clear();
        recorder.units.clear();
    }
    void type(wchar_t unit)
    {
        LuCharEvent event;
        event.character = unit;
        scene.sendEvent(&event);
    }
    // Answers whether the field accepted the key. A key can be accepted and still change nothing,
    // as Delete at the end of the text does.
    bool key(int virtualKey, uint8_t modifiers = None)
    {
        LuKeyDownEvent event;
        event.virtualKey = virtualKey;
        event.modifierBits = modifiers;
        scene.sendEvent(&event);
        return event.isAccepted();
    }
    // Takes an rvalue so that callers can pass a temporary press, move or release event. The x is
    // relative to the field, which sits at 10: 95 becomes scene x 105. The conversion to int drops
    // any half. The y of 20 lies 10 below the field's top, inside its height of 23.
    void mouse(LuMouseEvent&& event, double editX)
    {
        event.scenePos = LuPoint(int(10 + editX), 20);
        event.button = LuMouseEvent::LeftButton;
        scene.sendEvent(&event);
    }
    // The x inside the edit widget just left of the end of the first n units.
    double xAfter(int n)
    {
        LuTextLayoutEngine* engine = edit->editText()->layoutEngine();
        // Glyph widths depend on the font, so the place is searched for in half-pixel steps
        // instead of being computed.
        for (double x = 0; x < 100; x += 0.5) {
            // The text item begins 2 to the right of the field's edge, so 2 comes off to turn a
            // field x into a text x.
            if (engine->hitTest(document(), LuPointF(), x - 2) >= n)
                return x + 0.5;
        }
        // Reached when no tried x hits unit n or a later one, as when the text is shorter than n.
        return 100;
    }
    std::wstring content() { return wide(document().text()); }

    // Declared first, so the lock is taken before the scene is built and released after it is
    // destroyed.
    ClipboardTestLock clipboardLock;
    LuGraphicsScene scene;
    LuSimpleEdit* edit = nullptr;
    EditRecorder recorder;
};

TEST_F(LuSimpleEditTest, AnEditFieldIsAFocusableFramedWidgetWithItsTextInsetBy2)
{
    EXPECT_EQ(wide(edit->objectName()), L"SimpleEdit");
    EXPECT_EQ(edit->width(), 102);
    EXPECT_EQ(edit->height(), 23);
    EXPECT_EQ(edit->focusPolicy(), 11);
    ASSERT_NE(edit->editText(), nullptr);
    EXPECT_EQ(wide(edit->editText()->objectName()), L"text");
    // The inset of 2 applies on every side: 102 - 2 * 2 = 98 wide and 23 - 2 * 2 = 19 high.
    EXPECT_EQ(edit->editText()->geometry(), LuRectF(2, 2, 98, 19));
    EXPECT_NE(objectCast<LuSimpleEditEventHandler>(edit->eventHandler()), nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(LuInputFocusPainter::instance().target(), edit) << "focus in starts the caret";
}

TEST_F(LuSimpleEditTest, TypingIntoAnEmptyFieldSendsOneInsertionPerUnit)
{
    type(L'a');
    type(L'b');
    type(L'c');
    EXPECT_EQ(content(), L"abc");
    EXPECT_EQ(recorder.kinds, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(recorder.units, L"abc");
    EXPECT_EQ(pos(), 3);
    // The anchor follows the cursor while typing. If it stayed behind, the next unit would replace
    // what was just typed.
    EXPECT_EQ(anc(), 3);
    // The document's own insertion at -1 reaches the widget the same way.
    recorder.kinds.clear();
    EXPECT_EQ(document().insertText(text(L"def"), -1), 3);
    EXPECT_EQ(recorder.kinds, (std::vector<int>{1, 1, 1}));
}

TEST_F(LuSimpleEditTest, TypingReplacesTheSelectionWhicheverWayItWasMade)
{
    struct Case {
        int anchor;
        int cursor;
    };
    for (const Case& c : {Case{1, 4}, Case{4, 1}}) {
        SCOPED_TRACE(c.anchor);
        // setText() appends, so the text of the previous round has to go first.
        document().clear();
        setText(L"abcde", c.anchor, c.cursor);
        type(L'a');
        EXPECT_EQ(content(), L"aae");
        EXPECT_EQ(pos(), 2);
        EXPECT_EQ(anc(), 2);
        // The typed unit goes in before the three selected ones come out, hence one 1 followed by
        // three 2s. The cursor ends at 2, just after the new unit.
        EXPECT_EQ(recorder.kinds, (std::vector<int>{1, 2, 2, 2}));
    }
}

TEST_F(LuSimpleEditTest, BackspaceAtTheStartChangesNothingAndTabAndEnterAreNeverInserted)
{
    setText(L"ab", 0, 0);
    // These arrive as character events: 8 is Backspace, 9 Tab and 13 Enter. None of them, nor 0,
    // may end up in the text.
    type(8);
    type(9);
    type(13);
    type(0);
    EXPECT_EQ(content(), L"ab");
    EXPECT_TRUE(recorder.kinds.empty());
    EXPECT_EQ(pos(), 0);

    // Moving the cursor and anchor sends no edit event, so the recorder is still empty when the
    // next Backspace arrives and holds just its one removal.
    document().cursor().setPosition(2);
    document().anchor().setPosition(2);
    type(8);
    EXPECT_EQ(content(), L"a");
    EXPECT_EQ(pos(), 1);
    EXPECT_EQ(recorder.kinds, (std::vector<int>{2}));
    EXPECT_FALSE(key(VK_TAB)) << "Tab is left to the focus chain";
    EXPECT_FALSE(key(VK_RETURN));
}

// One key press: the anchor and cursor before it, then the text, anchor and cursor expected after
// it. The text before it is "ab cd" in each row.
struct KeyCase {
    const char* name;
    int anchor;
    int cursor;
    int key;
    uint8_t modifiers;
    const wchar_t* text;
    int newAnchor;
    int newCursor;
};

// As a Windows edit control: Home, End, arrows, Shift to select, Control for words and all.
TEST_F(LuSimpleEditTest, KeysMoveSelectAndDeleteAsInAWindowsEditControl)
{
    // The words of "ab cd" start at 0 and 3. Control+Left from 5 therefore stops at 3, and
    // Control+Right from 0 skips the blank and also stops at 3. With Shift the anchor stays and
    // the cursor alone moves.
    const KeyCase cases[] = {
        {"Home", 3, 3, VK_HOME, None, L"ab cd", 0, 0},
        {"End", 1, 1, VK_END, None, L"ab cd", 5, 5},
        {"Shift+Home selects to the start", 3, 3, VK_HOME, Shift, L"ab cd", 3, 0},
        {"Shift+End selects to the end", 1, 1, VK_END, Shift, L"ab cd", 1, 5},
        {"Left", 2, 2, VK_LEFT, None, L"ab cd", 1, 1},
        {"Left with a selection goes to its start", 1, 4, VK_LEFT, None, L"ab cd", 1, 1},
        {"Right with a selection goes to its end", 4, 1, VK_RIGHT, None, L"ab cd", 4, 4},
        {"Shift+Left grows the selection", 3, 3, VK_LEFT, Shift, L"ab cd", 3, 2},
        {"Shift+Right", 3, 3, VK_RIGHT, Shift, L"ab cd", 3, 4},
        {"Control+Left", 5, 5, VK_LEFT, Control, L"ab cd", 3, 3},
        {"Control+Right", 0, 0, VK_RIGHT, Control, L"ab cd", 3, 3},
        {"Control+Shift+Left selects a word", 5, 5, VK_LEFT, ControlShift, L"ab cd", 5, 3},
        {"Control+A selects all", 2, 2, 'A', Control, L"ab cd", 0, 5},
        {"Delete removes the unit at the cursor", 1, 1, VK_DELETE, None, L"a cd", 1, 1},
        {"Delete at the end does nothing", 5, 5, VK_DELETE, None, L"ab cd", 5, 5},
        {"Delete removes the selection", 4, 1, VK_DELETE, None, L"ad", 1, 1},
        {"Right at the end stays", 5, 5, VK_RIGHT, None, L"ab cd", 5, 5},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        document().clear();
        setText(L"ab cd", c.anchor, c.cursor);
        // The key must be accepted even in the rows where it has nothing to do, such as Right at
        // the end.
        EXPECT_TRUE(key(c.key, c.modifiers));
        EXPECT_EQ(content(), std::wstring(c.text));
        EXPECT_EQ(anc(), c.newAnchor);
        EXPECT_EQ(pos(), c.newCursor);
    }
}

// Delete moves neither cursor nor anchor, but the field must still show the shorter text.
TEST_F(LuSimpleEditTest, DeleteAtTheCursorRepaintsTheField)
{
    setText(L"abc", 0, 0);
    // Flushes the areas left dirty by the insertion, so that whatever is dirty afterwards comes
    // from the Delete key.
    scene.processUpdates();
    ASSERT_TRUE(scene.dirtyRects().empty());
    EXPECT_TRUE(key(VK_DELETE));
    EXPECT_EQ(content(), L"bc");
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(scene.dirtyRects().empty());
    EXPECT_TRUE(scene.dirtyRects().back().contains(edit->sceneBoundingRect()));
}

TEST_F(LuSimpleEditTest, SurrogatePairsAreDeletedAndSteppedOverAsOneCharacter)
{
    // The literal is split before "b" because a hex escape takes in every hex digit that follows,
    // and b is one. The pair fills units 1 and 2, so position 3 is just after it.
    setText(L"a\xD83D\xDE00" L"b", 3, 3);
    type(8);
    EXPECT_EQ(content(), L"ab");
    EXPECT_EQ(pos(), 1);
    // One Backspace removes both halves, and each half sends its own removal event.
    EXPECT_EQ(recorder.kinds, (std::vector<int>{2, 2}));

    document().clear();
    setText(L"a\xD83D\xDE00" L"b", 1, 1);
    EXPECT_TRUE(key(VK_RIGHT));
    EXPECT_EQ(pos(), 3);
    EXPECT_TRUE(key(VK_LEFT));
    EXPECT_EQ(pos(), 1);
    // With the cursor at 1, before the pair, one Delete takes out units 1 and 2 together.
    EXPECT_TRUE(key(VK_DELETE));
    EXPECT_EQ(content(), L"ab");

    // A typed pair arrives as two units and ends with the cursor after both.
    type(0xD83D);
    type(0xDE01);
    EXPECT_EQ(content(), L"a\xD83D\xDE01" L"b");
    EXPECT_EQ(pos(), 3);
}

TEST_F(LuSimpleEditTest, ARefusedSecondHalfOfATypedPairTakesTheFirstHalfOut)
{
    // The check looks at the units already held: with 2 held a third still gets in, with 3 held a
    // fourth does not.
    document().setMaximumLength(2);
    setText(L"ab", 2, 2);
    type(0xD83D); // the third unit: accepted
    type(0xDE00); // the fourth: refused
    // Half a pair is not valid text, so the refusal of the second half also undoes the first:
    // three units become two again and the cursor steps back from 3 to 2.
    EXPECT_EQ(content(), L"ab");
    EXPECT_EQ(pos(), 2);
}

TEST_F(LuSimpleEditTest, ControlCCopiesTheSelectionOrTheWholeTextAndAnEmptyFieldNothing)
{
    setClipboardText(text(L"kept"), 0);
    EXPECT_TRUE(key('C', Control));
    EXPECT_EQ(wide(clipboardText(0)), L"kept") << "an empty field leaves the clipboard alone";

    // Anchor and cursor are both 2, so nothing is selected and the copy takes the whole text.
    setText(L"Velora \x5378\x8F7D", 2, 2);
    EXPECT_TRUE(key('C', Control));
    EXPECT_EQ(wide(clipboardText(0)), L"Velora \x5378\x8F7D");
    // A backward selection from 7 to 1 is still copied in text order: units 1 to 6 are "elora "
    // with its blank.
    document().anchor().setPosition(7);
    document().cursor().setPosition(1);
    EXPECT_TRUE(key('c', Control));
    EXPECT_EQ(wide(clipboardText(0)), L"elora ");
    EXPECT_EQ(content(), L"Velora \x5378\x8F7D");
}

TEST_F(LuSimpleEditTest, ControlXCutsTheSelectionOrEverything)
{
    setText(L"abcde", 4, 1);
    EXPECT_TRUE(key('X', Control));
    EXPECT_EQ(content(), L"ae");
    EXPECT_EQ(wide(clipboardText(0)), L"bcd");
    EXPECT_EQ(pos(), 1);
    EXPECT_EQ(anc(), 1);

    // Equal positions mean no selection, so the cut takes all that is left, "ae".
    document().cursor().setPosition(2);
    document().anchor().setPosition(2);
    EXPECT_TRUE(key('X', Control));
    EXPECT_EQ(content(), L"");
    EXPECT_EQ(wide(clipboardText(0)), L"ae");
    EXPECT_EQ(pos(), 0);
    EXPECT_EQ(anc(), 0);
}

TEST_F(LuSimpleEditTest, ControlVPastesOverTheSelection)
{
    setClipboardText(text(L"XY\x4E2D"), 0);
    setText(L"abcde", 1, 4);
    EXPECT_TRUE(key('V', Control));
    EXPECT_EQ(content(), L"aXY\x4E2D" L"e");
    // The selection began at 1 and three units were pasted, so the cursor lands at 1 + 3 = 4, with
    // the anchor beside it.
    EXPECT_EQ(pos(), 4);
    EXPECT_EQ(anc(), 4);

    // Nothing to paste: nothing changes.
    setClipboardText(LuString(), 0);
    EXPECT_TRUE(key('V', Control));
    EXPECT_EQ(content(), L"aXY\x4E2D" L"e");
}

TEST_F(LuSimpleEditTest, APasteLongerThanTheMaximumKeepsWhatFitsWithoutSplittingAPair)
{
    document().setMaximumLength(4);
    setText(L"ab", 2, 2);
    // A document may reach one unit past its maximum: "c" and "d" fit, the pair that would be
    // units 5 and 6 is refused whole, "e" is the fifth unit and "f" is refused.
    setClipboardText(text(L"cd\xD83D\xDE00" L"ef"), 0);
    EXPECT_TRUE(key('V', Control));
    EXPECT_EQ(content(), L"abcde");
    EXPECT_EQ(pos(), 5);
    setClipboardText(text(L"\xD83D\xDE00"), 0);
    EXPECT_TRUE(key('V', Control));
    // The document now holds 5 units, above its maximum of 4, so the pair is refused and no half
    // of it stays behind.
    EXPECT_EQ(content(), L"abcde");
}

TEST_F(LuSimpleEditTest, AClipboardHeldOpenElsewhereLeavesTheFieldUnchanged)
{
    setClipboardText(text(L"zz"), 0);
    setText(L"ab", 1, 1);
    // Passes control between the threads: 0 while the holder starts, 1 when it has the clipboard
    // open, 2 when opening failed, 3 when the test lets it go.
    std::atomic<int> stage{0};
    std::thread holder([&stage] {
        const bool opened = OpenClipboard(nullptr);
        stage = opened ? 1 : 2;
        while (stage == 1)
            Sleep(1);
        if (opened)
            CloseClipboard();
    });
    // Bounded, so a holder that never reports fails the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 5000 && stage == 0; ++i)
        Sleep(1);
    ASSERT_EQ(stage, 1) << "the other thread could not open the clipboard";
    // GetTickCount() wraps around, but the unsigned difference taken below stays right across the
    // wrap.
    const DWORD start = GetTickCount();
    EXPECT_TRUE(key('V', Control));
    EXPECT_LT(GetTickCount() - start, 1000u) << "the paste does not wait for the clipboard";
    EXPECT_EQ(content(), L"ab");
    // The write fails as well while the other thread has the clipboard open, and reports that with
    // 1.
    EXPECT_EQ(setClipboardText(text(L"qq"), 0), 1);
    // Must come before join(): the holder loops for as long as the stage is 1.
    stage = 3;
    holder.join();
    // Read after the holder has closed the clipboard. The old text shows that neither the paste
    // nor the refused write altered it.
    EXPECT_EQ(wide(clipboardText(0)), L"zz");
}

TEST_F(LuSimpleEditTest, AClickPlacesTheCursorAndAClickOnItKeepsTheSelection)
{
    setText(L"abcdef", 6, 6);
    mouse(LuMouseDownEvent(), xAfter(2));
    mouse(LuMouseUpEvent(), xAfter(2));
    EXPECT_EQ(pos(), 2);
    EXPECT_EQ(anc(), 2);

    // Selects everything with the cursor at 6. The click hits position 6 too, so the cursor does
    // not move and the anchor stays at 0.
    document().anchor().setPosition(0);
    document().cursor().setPosition(6);
    mouse(LuMouseDownEvent(), 95); // beyond the text's end, where the cursor is
    mouse(LuMouseUpEvent(), 95);
    EXPECT_EQ(pos(), 6);
    EXPECT_EQ(anc(), 0);
}

TEST_F(LuSimpleEditTest, DraggingSelectsAndADoubleClickSelectsAll)
{
    setText(L"abcdef", 0, 0);
    // The press sets both ends to 1; the move then carries the cursor alone to 4, which selects
    // units 1 to 3.
    mouse(LuMouseDownEvent(), xAfter(1));
    mouse(LuMouseMoveEvent(), xAfter(4));
    EXPECT_TRUE(static_cast<LuSimpleEditEventHandler*>(edit->eventHandler())->isSelecting());
    mouse(LuMouseUpEvent(), xAfter(4));
    EXPECT_FALSE(static_cast<LuSimpleEditEventHandler*>(edit->eventHandler())->isSelecting());
    EXPECT_EQ(anc(), 1);
    EXPECT_EQ(pos(), 4);
    mouse(LuMouseMoveEvent(), xAfter(5));
    EXPECT_EQ(pos(), 4) << "no selecting without the button";

    mouse(LuMouseDbClickEvent(), xAfter(2));
    EXPECT_EQ(anc(), 0);
    EXPECT_EQ(pos(), 6);
}

// The caret's x in the widget, after the scroll offset.
double caretX(LuSimpleEdit* edit)
{
    LuGraphicsEditText* text = edit->editText();
    LuPointF top, bottom;
    text->layoutEngine()->caretLine(*text->document(), text->rect(), top, bottom);
    // The caret line is relative to the text item, so the item's own x and the scroll offset are
    // added. The offset is negative once the text has moved left.
    return text->x() + top.x + text->scrollOffset().x;
}

TEST_F(LuSimpleEditTest, LongTextScrollsSoThatTheCaretStaysVisible)
{
    for (int i = 0; i < 40; ++i) {
        type(L'a' + i % 26);
        const double x = caretX(edit);
        // The text item covers 2 up to 2 + 98 = 100 in the field, and the caret must stay in that
        // range after each unit. The check is fatal, so the first failing step ends the test.
        ASSERT_GE(x, 2) << "after " << i + 1 << " units";
        ASSERT_LT(x, 2 + 98) << "after " << i + 1 << " units";
    }
    EXPECT_LT(edit->editText()->scrollOffset().x, 0);
    EXPECT_TRUE(key(VK_HOME));
    EXPECT_EQ(edit->editText()->scrollOffset().x, 0);
    EXPECT_TRUE(key(VK_END));
    EXPECT_LT(edit->editText()->scrollOffset().x, 0);
    EXPECT_LT(caretX(edit), 2 + 98);
    // Thirty steps from the end at 40 bring the cursor to 10, so the field has to scroll back
    // whenever the caret would leave on the left.
    for (int i = 0; i < 30; ++i) {
        key(VK_LEFT);
        const double x = caretX(edit);
        ASSERT_GE(x, 2) << "after " << i + 1 << " steps left";
        ASSERT_LT(x, 2 + 98) << "after " << i + 1 << " steps left";
    }
}

TEST_F(LuSimpleEditTest, FocusOutStopsTheCaret)
{
    // The caret already blinks because SetUp() gave the field the focus.
    EXPECT_TRUE(LuInputFocusPainter::instance().isBlinking());
    scene.setFocusItem(nullptr, 0);
    EXPECT_EQ(LuInputFocusPainter::instance().target(), nullptr);
    EXPECT_FALSE(LuInputFocusPainter::instance().isBlinking());
}

} // namespace
