/*
 * Sorts an event first by family, then by exact class, and hands it to the one virtual operation
 * for that class. Here the mouse, key, character and drag operations do nothing, while hover and
 * focus changes ask the item for a repaint. None of them accepts the event; that is left to
 * subclasses.
 */
#include "gui/core/LuDefaultItemEventHandler.h"

#include "gui/core/LuEvents.h"
#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuDefaultItemEventHandler, LuItemEventHandler, "DIEH")

void LuDefaultItemEventHandler::handleEvent(LuEvent* event)
{
    // LuItemEventHandler::run does not test for acceptance when no callback matches, so an event
    // that arrives already accepted is stopped here.
    if (!event || event->isAccepted())
        return;
    const LuClassRecord* type = event->eventType();
    // The family test walks up the parents, but the inner tests want the exact class, which is
    // also what makes each static_cast valid. A LuMouseLeaveEvent, for example, enters this
    // branch, matches nothing and ends there, since later families are tried only when this one
    // fails.
    if (type->inheritsFrom(LuMouseEvent::staticClassRecord())) {
        if (event->isExactly<LuMouseDownEvent>())
            mouseDownEvent(static_cast<LuMouseDownEvent*>(event));
        else if (event->isExactly<LuMouseUpEvent>())
            mouseUpEvent(static_cast<LuMouseUpEvent*>(event));
        else if (event->isExactly<LuMouseWheelEvent>())
            wheelEvent(static_cast<LuMouseWheelEvent*>(event));
        else if (event->isExactly<LuMouseMoveEvent>())
            mouseMoveEvent(static_cast<LuMouseMoveEvent*>(event));
        else if (event->isExactly<LuMouseDbClickEvent>())
            mouseDoubleClickEvent(static_cast<LuMouseDbClickEvent*>(event));
        else if (event->isExactly<LuMouseClickedEvent>())
            mouseClickedEvent(static_cast<LuMouseClickedEvent*>(event));
    } else if (type->inheritsFrom(LuKeyEvent::staticClassRecord())) {
        if (event->isExactly<LuKeyDownEvent>())
            keyDownEvent(static_cast<LuKeyDownEvent*>(event));
        else if (event->isExactly<LuKeyUpEvent>())
            keyUpEvent(static_cast<LuKeyUpEvent*>(event));
    } else if (event->isExactly<LuCharEvent>()) {
        // LuCharEvent derives from LuSceneEvent, not LuKeyEvent, so the key family above does not
        // catch it and it needs its own branch.
        charEvent(static_cast<LuCharEvent*>(event));
    } else if (type->inheritsFrom(LuHoverEvent::staticClassRecord())) {
        // LuHoverGainEvent belongs to this family but has no operation, so nothing is called for
        // it; LuFocusGainEvent fares the same below.
        if (event->isExactly<LuHoverEnterEvent>())
            hoverEnterEvent(static_cast<LuHoverEnterEvent*>(event));
        else if (event->isExactly<LuHoverLeaveEvent>())
            hoverLeaveEvent(static_cast<LuHoverLeaveEvent*>(event));
    } else if (type->inheritsFrom(LuFocusEvent::staticClassRecord())) {
        if (event->isExactly<LuFocusInEvent>())
            focusInEvent(static_cast<LuFocusInEvent*>(event));
        else if (event->isExactly<LuFocusOutEvent>())
            focusOutEvent(static_cast<LuFocusOutEvent*>(event));
    } else if (type->inheritsFrom(LuSceneDragEvent::staticClassRecord())) {
        if (event->isExactly<LuDragStartEvent>())
            dragStartEvent(static_cast<LuDragStartEvent*>(event));
        else if (event->isExactly<LuDragMoveEvent>())
            dragMoveEvent(static_cast<LuDragMoveEvent*>(event));
        else if (event->isExactly<LuDragEndEvent>())
            dragEndEvent(static_cast<LuDragEndEvent*>(event));
    }
}

void LuDefaultItemEventHandler::repaintItem()
{
    // A handler not yet installed on an item has a null item and nothing to repaint.
    if (LuGraphicsItem* owner = item())
        owner->update();
}

void LuDefaultItemEventHandler::mouseDownEvent(LuMouseDownEvent*) {}
void LuDefaultItemEventHandler::mouseUpEvent(LuMouseUpEvent*) {}
void LuDefaultItemEventHandler::wheelEvent(LuMouseWheelEvent*) {}
void LuDefaultItemEventHandler::mouseMoveEvent(LuMouseMoveEvent*) {}
void LuDefaultItemEventHandler::mouseDoubleClickEvent(LuMouseDbClickEvent*) {}
void LuDefaultItemEventHandler::mouseClickedEvent(LuMouseClickedEvent*) {}
void LuDefaultItemEventHandler::keyDownEvent(LuKeyDownEvent*) {}
void LuDefaultItemEventHandler::keyUpEvent(LuKeyUpEvent*) {}
void LuDefaultItemEventHandler::charEvent(LuCharEvent*) {}

// An override that does not call this base version loses the repaint; the same holds for the leave
// and focus operations.
void LuDefaultItemEventHandler::hoverEnterEvent(LuHoverEnterEvent*)
{
    repaintItem();
}

void LuDefaultItemEventHandler::hoverLeaveEvent(LuHoverLeaveEvent*)
{
    repaintItem();
}

void LuDefaultItemEventHandler::focusInEvent(LuFocusInEvent*)
{
    repaintItem();
}

void LuDefaultItemEventHandler::focusOutEvent(LuFocusOutEvent*)
{
    repaintItem();
}

void LuDefaultItemEventHandler::dragStartEvent(LuDragStartEvent*) {}
void LuDefaultItemEventHandler::dragMoveEvent(LuDragMoveEvent*) {}
void LuDefaultItemEventHandler::dragEndEvent(LuDragEndEvent*) {}
