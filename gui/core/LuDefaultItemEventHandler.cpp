#include "gui/core/LuDefaultItemEventHandler.h"

#include "gui/core/LuEvents.h"
#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuDefaultItemEventHandler, LuItemEventHandler, "DIEH")

namespace {

template<class E>
bool isType(const LuEvent* event)
{
    return event->eventType() == E::staticClassRecord();
}

} // namespace

void LuDefaultItemEventHandler::handleEvent(LuEvent* event)
{
    if (!event || event->isAccepted())
        return;
    const LuClassRecord* type = event->eventType();
    if (type->inheritsFrom(LuMouseEvent::staticClassRecord())) {
        if (isType<LuMouseDownEvent>(event))
            mouseDownEvent(static_cast<LuMouseDownEvent*>(event));
        else if (isType<LuMouseUpEvent>(event))
            mouseUpEvent(static_cast<LuMouseUpEvent*>(event));
        else if (isType<LuMouseWheelEvent>(event))
            wheelEvent(static_cast<LuMouseWheelEvent*>(event));
        else if (isType<LuMouseMoveEvent>(event))
            mouseMoveEvent(static_cast<LuMouseMoveEvent*>(event));
        else if (isType<LuMouseDbClickEvent>(event))
            mouseDoubleClickEvent(static_cast<LuMouseDbClickEvent*>(event));
        else if (isType<LuMouseClickedEvent>(event))
            mouseClickedEvent(static_cast<LuMouseClickedEvent*>(event));
    } else if (type->inheritsFrom(LuKeyEvent::staticClassRecord())) {
        if (isType<LuKeyDownEvent>(event))
            keyDownEvent(static_cast<LuKeyDownEvent*>(event));
        else if (isType<LuKeyUpEvent>(event))
            keyUpEvent(static_cast<LuKeyUpEvent*>(event));
    } else if (isType<LuCharEvent>(event)) {
        charEvent(static_cast<LuCharEvent*>(event));
    } else if (type->inheritsFrom(LuHoverEvent::staticClassRecord())) {
        if (isType<LuHoverEnterEvent>(event))
            hoverEnterEvent(static_cast<LuHoverEnterEvent*>(event));
        else if (isType<LuHoverLeaveEvent>(event))
            hoverLeaveEvent(static_cast<LuHoverLeaveEvent*>(event));
    } else if (type->inheritsFrom(LuFocusEvent::staticClassRecord())) {
        if (isType<LuFocusInEvent>(event))
            focusInEvent(static_cast<LuFocusInEvent*>(event));
        else if (isType<LuFocusOutEvent>(event))
            focusOutEvent(static_cast<LuFocusOutEvent*>(event));
    } else if (type->inheritsFrom(LuSceneDragEvent::staticClassRecord())) {
        if (isType<LuDragStartEvent>(event))
            dragStartEvent(static_cast<LuDragStartEvent*>(event));
        else if (isType<LuDragMoveEvent>(event))
            dragMoveEvent(static_cast<LuDragMoveEvent*>(event));
        else if (isType<LuDragEndEvent>(event))
            dragEndEvent(static_cast<LuDragEndEvent*>(event));
    }
}

void LuDefaultItemEventHandler::repaintItem()
{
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
