#pragma once

#include "gui/core/LuDefaultItemEventHandler.h"

#include <memory>

class LuEventSignalDispatch;
class LuGraphicsFrameItem;

// A widget's handler: offers each event to the widget's event signals first, then turns
// presses, hover and focus into the background's state bits; drags move the widget.
class LuWidgetEventHandler : public LuDefaultItemEventHandler {
    LU_DECLARE_CLASS
public:
    explicit LuWidgetEventHandler(LuGraphicsItem* item = nullptr, LuGraphicsFrameItem* background = nullptr);
    ~LuWidgetEventHandler() override;

    // Not owned: a child of the widget.
    LuGraphicsFrameItem* background() const { return m_background; }
    // Owned; created on the first request, with the widget as owner.
    LuEventSignalDispatch* eventSignals();

    // A disabled widget shows its disabled picture and no hover, press or focus; enabled
    // again, it shows what the scene says it has now (the mouse over it, the focus).
    virtual void syncEnabledState(bool enabled);
    void setEnabled(bool enabled) override;

    void handleEvent(LuEvent* event) override;
    void mouseDownEvent(LuMouseDownEvent* event) override;
    void mouseUpEvent(LuMouseUpEvent* event) override;
    void hoverEnterEvent(LuHoverEnterEvent* event) override;
    void hoverLeaveEvent(LuHoverLeaveEvent* event) override;
    void focusInEvent(LuFocusInEvent* event) override;
    void focusOutEvent(LuFocusOutEvent* event) override;
    void dragStartEvent(LuDragStartEvent* event) override;
    void dragMoveEvent(LuDragMoveEvent* event) override;
    void dragEndEvent(LuDragEndEvent* event) override;

private:
    void setHovered(bool on);
    // Movable widgets show the pointing hand while hovered; frame windows never do.
    bool showsHandCursor() const;
    bool isUnderMouse() const;

    LuGraphicsFrameItem* m_background = nullptr;
    std::unique_ptr<LuEventSignalDispatch> m_eventSignals;
    // The hand cursor is on, over the cursor saved before it.
    bool m_cursorPushed = false;
};
