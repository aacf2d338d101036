#pragma once

#include "gui/core/LuItemEventHandler.h"

class LuCharEvent;
class LuDragEndEvent;
class LuDragMoveEvent;
class LuDragStartEvent;
class LuFocusInEvent;
class LuFocusOutEvent;
class LuHoverEnterEvent;
class LuHoverLeaveEvent;
class LuKeyDownEvent;
class LuKeyUpEvent;
class LuMouseClickedEvent;
class LuMouseDbClickEvent;
class LuMouseDownEvent;
class LuMouseMoveEvent;
class LuMouseUpEvent;
class LuMouseWheelEvent;

// The item handler of plain items: repaints the item when hover or focus changes. Every event
// kind has its own operation, reached by exact event type, for subclasses to override.
class LuDefaultItemEventHandler : public LuItemEventHandler {
    LU_DECLARE_CLASS
public:
    // Nothing for an accepted event; otherwise the operation of the event's exact type.
    void handleEvent(LuEvent* event) override;

    virtual void mouseDownEvent(LuMouseDownEvent* event);
    virtual void mouseUpEvent(LuMouseUpEvent* event);
    virtual void wheelEvent(LuMouseWheelEvent* event);
    virtual void mouseMoveEvent(LuMouseMoveEvent* event);
    virtual void mouseDoubleClickEvent(LuMouseDbClickEvent* event);
    virtual void mouseClickedEvent(LuMouseClickedEvent* event);
    virtual void keyDownEvent(LuKeyDownEvent* event);
    virtual void keyUpEvent(LuKeyUpEvent* event);
    virtual void charEvent(LuCharEvent* event);
    virtual void hoverEnterEvent(LuHoverEnterEvent* event);
    virtual void hoverLeaveEvent(LuHoverLeaveEvent* event);
    virtual void focusInEvent(LuFocusInEvent* event);
    virtual void focusOutEvent(LuFocusOutEvent* event);
    virtual void dragStartEvent(LuDragStartEvent* event);
    virtual void dragMoveEvent(LuDragMoveEvent* event);
    virtual void dragEndEvent(LuDragEndEvent* event);

protected:
    // The whole item.
    void repaintItem();
};
