/*
 * Translates input events into operations on the document and its two cursors. The selection is
 * the span between cursor and anchor in either order, and equal positions mean no selection. Keys
 * that move, delete or use the clipboard go through keyDownEvent, while typed characters and
 * Backspace go through charEvent; the mouse handlers set positions by hit testing. The document
 * does not move the cursors on single insertions and removals, so each edit here places them
 * itself. Handlers that changed something end in refresh, which repaints, restarts the caret blink
 * and scrolls the caret into view.
 */
#include "gui/text/LuSimpleEditEventHandler.h"

#include "gui/core/LuEvents.h"
#include "gui/scene/LuMath.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuInputFocusPainter.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/text/LuTextDocument.h"
#include "gui/text/LuTextLayoutEngine.h"
#include "gui/window/LuClipboard.h"

#include <windows.h>

#include <algorithm>

LU_DEFINE_CLASS(LuSimpleEditEventHandler, LuWidgetEventHandler, "SEER")

namespace {

bool isHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool keyHeld(int virtualKey)
{
    // GetKeyState sets the high-order bit while the key is down; the low bit is the toggle state
    // and is masked out.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

} // namespace

LuSimpleEditEventHandler::LuSimpleEditEventHandler(LuSimpleEdit* edit, LuGraphicsFrameItem* background)
    : LuWidgetEventHandler(edit, background), m_edit(edit)
{
}

LuSimpleEditEventHandler::~LuSimpleEditEventHandler() = default;

LuGraphicsEditText* LuSimpleEditEventHandler::editText() const
{
    return m_edit ? m_edit->editText() : nullptr;
}

LuTextDocument* LuSimpleEditEventHandler::document() const
{
    LuGraphicsEditText* text = editText();
    return text ? text->document() : nullptr;
}

// Needs an edit text with a document, so callers check document() first.
int LuSimpleEditEventHandler::indexAt(const LuMouseEvent* event) const
{
    LuGraphicsEditText* text = editText();
    const LuPointF local = text->mapFromScene(LuPointF(event->scenePos.x, event->scenePos.y));
    const LuRectF r = text->rect();
    // The layout engine knows nothing of scrolling, so the offset is taken out of x: with an
    // offset of -21, a click at local x 10 is tested at 31.
    return text->layoutEngine()->hitTest(*text->document(), r.topLeft(), local.x - text->scrollOffset().x);
}

void LuSimpleEditEventHandler::deleteSelection()
{
    LuTextDocument* doc = document();
    const int pos = doc->cursor().position();
    const int anc = doc->anchor().position();
    if (pos == anc)
        return;
    // Removes from the high end down so that the remaining indexes stay valid: positions 2 and 5
    // remove units 4, 3 and 2. A vetoed unit stays in the text and the loop goes on.
    const int low = std::min(pos, anc);
    for (int i = std::max(pos, anc) - 1; i >= low; --i)
        doc->removeChar(i);
    // Both ends meet at the low edge, which leaves no selection whichever way it was drawn.
    doc->cursor().setPosition(low);
    doc->anchor().setPosition(doc->cursor().position());
}

int LuSimpleEditEventHandler::removeCharacterBefore(int end)
{
    LuTextDocument* doc = document();
    if (end < 1)
        return 0;
    // The pair test reads both units before the first removal shifts the text. With a pair at 3
    // and 4 and end 5, unit 4 goes first, then 3.
    const bool pair = end >= 2 && isLowSurrogate(doc->at(end - 1)) && isHighSurrogate(doc->at(end - 2));
    // The count comes from the length, since removeChar can answer false for a unit that is
    // already gone when a validater objects after the change.
    const int before = doc->length();
    doc->removeChar(end - 1);
    if (pair)
        doc->removeChar(end - 2);
    return before - doc->length();
}

void LuSimpleEditEventHandler::copySelectionOrAll()
{
    LuTextDocument* doc = document();
    const int pos = doc->cursor().position();
    const int anc = doc->anchor().position();
    // Without a selection the whole text is taken; cursor 5 and anchor 2 give mid(2, 3). An empty
    // document leaves the clipboard as it was.
    const LuString text = pos == anc ? doc->text() : doc->mid(std::min(pos, anc), std::abs(pos - anc));
    if (!text.isEmpty())
        setClipboardText(text, 0);
}

void LuSimpleEditEventHandler::paste()
{
    // Read before the selection is touched, so an empty clipboard text deletes nothing.
    const LuString text = clipboardText(0);
    if (text.isEmpty())
        return;
    LuTextDocument* doc = document();
    deleteSelection();
    // Must be read after deleteSelection, which moves the cursor to the low edge of the selection.
    const int pos = doc->cursor().position();
    const int inserted = doc->insertText(text, pos);
    // Advances by the units that insertText reports, which may be fewer than the clipboard held.
    // The anchor is left to keyDownEvent.
    doc->cursor().setPosition(pos + inserted);
}

void LuSimpleEditEventHandler::cut()
{
    LuTextDocument* doc = document();
    // Saved first because deleteSelection overwrites both positions.
    const int pos = doc->cursor().position();
    const int anc = doc->anchor().position();
    copySelectionOrAll();
    if (pos != anc) {
        deleteSelection();
        doc->cursor().setPosition(std::min(pos, anc));
        return;
    }
    // With no selection the copy took the whole text, so the whole text is removed as well.
    doc->clear();
    doc->cursor().moveToStart();
}

void LuSimpleEditEventHandler::keyDownEvent(LuKeyDownEvent* event)
{
    LuTextDocument* doc = document();
    if (!doc)
        return;
    LuTextCursor& cursor = doc->cursor();
    LuTextCursor& anchor = doc->anchor();
    // These three values are compared at the end to find out whether the key changed anything.
    const int pos = cursor.position();
    const int anc = anchor.position();
    const int length = doc->length();
    const bool shift = event->shiftHeld();
    const bool selection = pos != anc;
    const int k = event->virtualKey;
    bool handled = true;
    bool move = true;

    if (event->controlHeld()) {
        switch (k) {
        case 0x25:
            cursor.moveWordLeft(1);
            break;
        case 0x27:
            cursor.moveWordRight(1);
            break;
        case 0x41:
        case 0x61:
            // Without this the common step below would pull the anchor to the cursor and undo the
            // selection just made.
            move = false;
            cursor.moveToEnd();
            anchor.moveToStart();
            break;
        case 0x43:
        case 0x63:
            // A copy must leave the selection standing, so the anchor is not moved.
            move = false;
            copySelectionOrAll();
            break;
        case 0x56:
        case 0x76:
            paste();
            break;
        case 0x58:
        case 0x78:
            cut();
            break;
        default:
            handled = false;
            break;
        }
    } else {
        switch (k) {
        case 0x23:
            cursor.moveToEnd();
            break;
        case 0x24:
            cursor.moveToStart();
            break;
        case 0x25:
            // A plain arrow collapses a selection to its edge instead of stepping: cursor 5 and
            // anchor 2 go to 2 for left and to 5 for right. With Shift the cursor steps and the
            // anchor stays.
            if (!selection || shift)
                cursor.movePrevious(1);
            else
                cursor.setPosition(std::min(pos, anc));
            break;
        case 0x27:
            if (!selection || shift)
                cursor.moveNext(1);
            else
                cursor.setPosition(std::max(pos, anc));
            break;
        case 0x26:
            cursor.moveUp();
            break;
        case 0x28:
            cursor.moveDown();
            break;
        case 0x2E:
            if (selection) {
                deleteSelection();
            } else if (pos < length) {
                // The character at pos, a surrogate pair as a whole.
                const bool pair = isHighSurrogate(doc->at(pos)) && isLowSurrogate(doc->at(pos + 1));
                // Forward deletion reuses the backward one by naming the end of the character at
                // pos: a pair at 3 gives end 5. The cursor stays at 3.
                removeCharacterBefore(pos + (pair ? 2 : 1));
            }
            break;
        default:
            handled = false;
            break;
        }
    }
    // Keys not served here stay unaccepted by this handler, and neither cursor nor anchor is
    // moved.
    if (!handled)
        return;
    event->accept();
    // Shift keeps the anchor in place, so a cursor movement extends the selection from it.
    if (move && !shift)
        anchor.setPosition(cursor.position());
    // A removal at the cursor (Delete, a cut of everything) moves neither and still shows.
    if (cursor.position() == pos && anchor.position() == anc && doc->length() == length)
        return;
    refresh();
}

void LuSimpleEditEventHandler::charEvent(LuCharEvent* event)
{
    LuTextDocument* doc = document();
    if (!doc)
        return;
    const wchar_t u = wchar_t(event->character);
    // Tab, carriage return and characters that arrive with Ctrl or Alt down are left unaccepted;
    // the Ctrl shortcuts are handled in keyDownEvent.
    if (u == 0 || u == 9 || u == 13 || keyHeld(VK_CONTROL) || keyHeld(VK_MENU))
        return;
    event->accept();
    LuTextCursor& cursor = doc->cursor();
    LuTextCursor& anchor = doc->anchor();
    const int pos = cursor.position();
    const int anc = anchor.position();

    if (u == 8) {
        if (pos != anc) {
            deleteSelection();
        } else if (pos >= 1) {
            // Steps back by what was really removed: 2 for a pair, 0 when a validater vetoes,
            // which also means no refresh.
            cursor.setPosition(pos - removeCharacterBefore(pos));
            anchor.setPosition(cursor.position());
        }
    } else if (doc->insertChar(u, pos)) {
        // The unit is inserted before the selection is deleted, so a refused one leaves the
        // selection intact. Here it landed in front of the selection and pushed it along: cursor 2
        // and anchor 5 become 3 and 6, and the deletion leaves the cursor at 3.
        if (pos < anc) {
            anchor.setPosition(anc + 1);
            cursor.setPosition(pos + 1);
            deleteSelection();
            anchor.setPosition(cursor.position());
        } else {
            // The unit went in behind the selection, or there was none. Cursor 5 and anchor 2
            // delete units 2 to 4, the new unit slides to 2 and the cursor ends at 3.
            deleteSelection();
            cursor.setPosition(cursor.position() + 1);
            anchor.setPosition(cursor.position());
        }
    } else if (isLowSurrogate(u) && pos >= 1 && isHighSurrogate(doc->at(pos - 1))) {
        // The second half of a typed pair was refused: the first half goes too.
        doc->removeChar(pos - 1);
        cursor.setPosition(pos - 1);
        anchor.setPosition(cursor.position());
    }
    // Each edit accepted above moves the cursor or the anchor, so comparing the two is enough.
    if (cursor.position() != pos || anchor.position() != anc)
        refresh();
}

void LuSimpleEditEventHandler::mouseDownEvent(LuMouseDownEvent* event)
{
    LuWidgetEventHandler::mouseDownEvent(event);
    if (!document())
        return;
    // From here until the button is released, mouse moves drag the cursor.
    m_selecting = true;
    const int index = indexAt(event);
    LuTextDocument* doc = document();
    if (index == doc->cursor().position())
        return;
    doc->cursor().setPosition(index);
    // With Shift the old anchor stays and the click extends the selection to the clicked index.
    if (!keyHeld(VK_SHIFT))
        doc->anchor().setPosition(doc->cursor().position());
    refresh();
}

void LuSimpleEditEventHandler::mouseMoveEvent(LuMouseMoveEvent* event)
{
    if (!m_selecting || !document())
        return;
    event->accept();
    const int index = indexAt(event);
    LuTextDocument* doc = document();
    if (index == doc->cursor().position())
        return;
    // Only the cursor follows the mouse; the anchor stays behind as the fixed end of the
    // selection.
    doc->cursor().setPosition(index);
    refresh();
}

void LuSimpleEditEventHandler::mouseUpEvent(LuMouseUpEvent* event)
{
    LuWidgetEventHandler::mouseUpEvent(event);
    m_selecting = false;
}

void LuSimpleEditEventHandler::mouseDoubleClickEvent(LuMouseDbClickEvent* event)
{
    LuTextDocument* doc = document();
    if (!doc)
        return;
    event->accept();
    // A double click selects the whole text, with the cursor at its end.
    doc->cursor().moveToEnd();
    doc->anchor().moveToStart();
    refresh();
}

void LuSimpleEditEventHandler::mouseClickedEvent(LuMouseClickedEvent*)
{
    LuInputFocusPainter::instance().restart(true);
    ensureCaretVisible();
}

void LuSimpleEditEventHandler::focusInEvent(LuFocusInEvent* event)
{
    LuWidgetEventHandler::focusInEvent(event);
    // The blinker is shared by the process, so gaining focus makes this edit its target and losing
    // focus stops it.
    LuInputFocusPainter::instance().start(m_edit);
}

void LuSimpleEditEventHandler::focusOutEvent(LuFocusOutEvent* event)
{
    LuWidgetEventHandler::focusOutEvent(event);
    LuInputFocusPainter::instance().stop();
}

void LuSimpleEditEventHandler::refresh()
{
    if (m_edit)
        m_edit->update();
    LuInputFocusPainter::instance().restart(true);
    ensureCaretVisible();
}

// Works in the parent's coordinates. The caret's position is computed without scrolling, and the
// offset, negative when the text is shifted left, is added to see where it shows.
void LuSimpleEditEventHandler::ensureCaretVisible()
{
    LuGraphicsEditText* text = editText();
    if (!text)
        return;
    LuTextDocument* doc = text->document();
    LuPointF top, bottom;
    if (!text->layoutEngine()->caretLine(*doc, text->rect(), top, bottom))
        return;
    const int x1 = roundToInt(text->mapToParent(top).x);
    const int px = roundToInt(text->x());
    const int w = roundToInt(text->width());
    int off = roundToInt(text->scrollOffset().x);
    if (off + x1 > px) {
        // Past the right edge, the caret is brought one pixel inside it. With the item at 2, width
        // 98 and the caret at 120, the offset becomes 98 + 2 - 120 - 1 = -21 and the caret shows
        // at 99.
        if (w + px <= off + x1)
            off = w + px - x1 - 1;
    } else if (w + px > x1) {
        // The caret is hidden on the left but would fit with no scrolling at all.
        off = 0;
    } else {
        // Otherwise the caret goes near the middle, leaving text visible on both sides. With the
        // item at 2, width 98 and the caret at 150, the offset is 2 - 150 + 49 + 1 = -98 and the
        // caret shows at 52.
        off = px - x1 + std::min({w, x1, w / 2}) + 1;
    }
    if (doc->cursor().position() == 0)
        off = 0;
    text->setScrollX(off);
}
