#pragma once

#include "gui/widgets/LuWidgetEventHandler.h"

class LuGraphicsEditText;
class LuMouseEvent;
class LuSimpleEdit;
class LuTextDocument;

// Turns keys, typed characters and the mouse into edits, cursor and selection moves,
// clipboard transfers and horizontal scrolling of an edit field.
class LuSimpleEditEventHandler : public LuWidgetEventHandler {
    LU_DECLARE_CLASS
public:
    explicit LuSimpleEditEventHandler(LuSimpleEdit* edit = nullptr, LuGraphicsFrameItem* background = nullptr);
    ~LuSimpleEditEventHandler() override;

    LuSimpleEdit* edit() const { return m_edit; }
    bool isSelecting() const { return m_selecting; }

    void mouseDownEvent(LuMouseDownEvent* event) override;
    void mouseUpEvent(LuMouseUpEvent* event) override;
    void mouseMoveEvent(LuMouseMoveEvent* event) override;
    void mouseDoubleClickEvent(LuMouseDbClickEvent* event) override;
    void mouseClickedEvent(LuMouseClickedEvent* event) override;
    void keyDownEvent(LuKeyDownEvent* event) override;
    void charEvent(LuCharEvent* event) override;
    void focusInEvent(LuFocusInEvent* event) override;
    void focusOutEvent(LuFocusOutEvent* event) override;

    // Scrolls the text so that the caret lies inside the edit-text item.
    virtual void ensureCaretVisible();

private:
    LuGraphicsEditText* editText() const;
    LuTextDocument* document() const;
    // The index under the mouse, in document terms.
    int indexAt(const LuMouseEvent* event) const;
    void deleteSelection();
    // Removes the character that ends just before end, a surrogate pair as a whole; answers
    // the number of units removed.
    int removeCharacterBefore(int end);
    void copySelectionOrAll();
    void paste();
    void cut();
    void refresh();

    LuSimpleEdit* m_edit = nullptr;
    bool m_selecting = false;
};
