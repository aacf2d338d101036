#pragma once

#include "gui/scene/LuGraphicsItem.h"

#include <cstdint>

class LuEventSignalDispatch;
class LuGraphicsFrameItem;

// Base of every widget: an item with a background frame that shows one picture per state and
// a LuWidgetEventHandler that switches those states on mouse, hover and focus events.
class LuWidgetItem : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    enum WindowDragMode : int32_t {
        DragNone = 0,
        DragWindow = 1,
        // Leaves the decision to the next widget further up.
        DragParent = 2,
    };
    // Also the index under which the background keeps each state's picture.
    enum WidgetState : int {
        StateNormal = 0,
        StateHover = 1,
        StatePressed = 2,
        StateFocus = 3,
        StateDisabled = 4,
    };

    explicit LuWidgetItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuWidgetItem() override;

    // Owned through the item tree.
    LuGraphicsFrameItem* background() const { return m_background; }

    int32_t windowDragMode() const { return m_windowDragMode; }
    void setWindowDragMode(int32_t mode) { m_windowDragMode = mode; }

    // The dispatch table of the widget's handler, created on first use; none when the
    // handler is not a widget handler.
    virtual LuEventSignalDispatch* eventSignals();

    // Derived from the background's bits: disabled, pressed, focused, hovered, else normal.
    WidgetState state() const;

    // The handler stopped showing a press whose release the widget will never get (it was
    // disabled meanwhile): whatever the widget showed for the press goes back.
    virtual void pressDropped() {}
    // The handler showed the widget's state anew after it was enabled or disabled.
    virtual void enabledStateShown() {}

    // Widgets form one ring per scene in tree order (top-level items bottom to top, each
    // item before its children), so Tab walks every widget of a window.
    LuGraphicsItem* nextInFocusChain() override;
    LuGraphicsItem* previousInFocusChain() override;

private:
    LuGraphicsItem* neighbourInFocusChain(bool next);

    int32_t m_windowDragMode = DragNone;
    LuGraphicsFrameItem* m_background = nullptr;
};
