/*
 * Turns the mouse events of a scene into presses, drags, clicks and drops. What has to last from
 * one event to the next is kept mainly in the scene's roles: a press sets the pressed item and
 * perhaps the drag item, a move sets the drag target, and a release reads all three to decide
 * between a click and the end of a drag. The handler itself keeps only the number of grabs it made
 * and a flag that is set while it sends a copy of a release.
 */
#include "gui/scene/LuDefaultSceneEventHandler.h"

#include "gui/core/LuEvents.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"

LU_DEFINE_CLASS(LuDefaultSceneEventHandler, LuSceneEventHandler, "DSEH")

void LuDefaultSceneEventHandler::handleEvent(LuEvent* event)
{
    if (!event || event->isAccepted())
        return;
    const LuClassRecord* type = event->eventType();
    // The base class only selects the group. An event of a type derived further, say from
    // LuMouseDownEvent, enters this branch but matches no exact test and is ignored.
    if (type->inheritsFrom(LuMouseEvent::staticClassRecord())) {
        if (event->isExactly<LuMouseDownEvent>())
            mouseDownEvent(static_cast<LuMouseDownEvent*>(event));
        else if (event->isExactly<LuMouseUpEvent>())
            mouseUpEvent(static_cast<LuMouseUpEvent*>(event));
        else if (event->isExactly<LuMouseWheelEvent>())
            wheelEvent(static_cast<LuMouseWheelEvent*>(event));
        else if (event->isExactly<LuMouseMoveEvent>())
            mouseMoveEvent(static_cast<LuMouseMoveEvent*>(event));
    } else if (type->inheritsFrom(LuKeyEvent::staticClassRecord())) {
        if (event->isExactly<LuKeyDownEvent>())
            keyDownEvent(static_cast<LuKeyDownEvent*>(event));
        else if (event->isExactly<LuKeyUpEvent>())
            keyUpEvent(static_cast<LuKeyUpEvent*>(event));
    } else if (event->isExactly<LuCharEvent>()) {
        charEvent(static_cast<LuCharEvent*>(event));
    } else if (type->inheritsFrom(LuHoverEvent::staticClassRecord())) {
        if (event->isExactly<LuHoverEnterEvent>())
            hoverEnterEvent(static_cast<LuHoverEnterEvent*>(event));
        else if (event->isExactly<LuHoverGainEvent>())
            hoverGainEvent(static_cast<LuHoverGainEvent*>(event));
        else if (event->isExactly<LuHoverLeaveEvent>())
            hoverLeaveEvent(static_cast<LuHoverLeaveEvent*>(event));
    } else if (event->isExactly<LuEventAcceptedEvent>()) {
        eventAcceptedEvent(static_cast<LuEventAcceptedEvent*>(event));
    } else if (event->isExactly<LuResizeEvent>()) {
        resizeEvent(static_cast<LuResizeEvent*>(event));
    }
}

void LuDefaultSceneEventHandler::endImplicitGrabs()
{
    LuGraphicsScene* owner = scene();
    // One call to the scene for each counted grab; without a scene the count still drops to zero.
    for (; m_implicitGrabCount > 0; --m_implicitGrabCount) {
        if (owner)
            owner->endImplicitGrab();
    }
    m_implicitGrabCount = 0;
}

void LuDefaultSceneEventHandler::mouseDownEvent(LuMouseDownEvent* event)
{
    LuGraphicsScene* owner = scene();
    if (!owner)
        return;
    // Grabs left from an earlier press end first, because a grab has a say in which item
    // findTarget returns.
    endImplicitGrabs();
    LuGraphicsItem* pressed = event->findTarget(owner);
    // Set even when null, so that a press on empty space forgets the item pressed before.
    owner->setRoleItem(LuGraphicsScene::PressedItemRole, pressed);
    if (!pressed)
        return;
    if (pressed->testFlag(LuGraphicsItem::ItemIsMovable)) {
        // A drag starts at the press, without a distance or time threshold.
        event->setTarget(pressed);
        LuDragStartEvent start;
        start.copyFromMouse(*event);
        owner->sendEventTo(pressed, &start);
        // The drag belongs to the item the start event names as its acceptor. If there is none,
        // later moves and the release find no drag to serve.
        owner->setRoleItem(LuGraphicsScene::DragItemRole, start.acceptorItem());
        return;
    }
    // Only an item that takes focus on clicks gets the grab, and it is counted so that
    // endImplicitGrabs can undo it.
    if (event->canDeliverTo(pressed) && (pressed->focusPolicy() & LuGraphicsItem::ClickFocus)) {
        ++m_implicitGrabCount;
        owner->grabMouse(pressed, true);
    }
}

void LuDefaultSceneEventHandler::eventAcceptedEvent(LuEventAcceptedEvent* event)
{
    LuSceneEvent* accepted = event->acceptedEvent;
    if (!accepted)
        return;
    if (accepted->isExactly<LuMouseDownEvent>()) {
        // The item that accepted the press becomes the pressed item, so the release is matched
        // against it.
        if (LuGraphicsScene* owner = scene())
            owner->setRoleItem(LuGraphicsScene::PressedItemRole, accepted->acceptorItem());
        return;
    }
    // A notice about a press or a release stays unaccepted; one about another kind of event ends
    // here.
    if (!accepted->isExactly<LuMouseUpEvent>())
        event->accept();
}

void LuDefaultSceneEventHandler::mouseMoveEvent(LuMouseMoveEvent* event)
{
    LuGraphicsScene* owner = scene();
    if (!owner)
        return;
    LuGraphicsItem* drag = owner->roleItem(LuGraphicsScene::DragItemRole);
    // Doubles as the sign that the drag has moved, which mouseUpEvent reads to hold back the
    // click. A move without a drag sets it to null.
    owner->setRoleItem(LuGraphicsScene::DragTargetRole, drag);
    if (!drag)
        return;
    event->setTarget(drag);
    LuDragMoveEvent move;
    move.copyFromMouse(*event);
    move.delta = event->delta;
    move.movePos = event->scenePos;
    owner->sendEventTo(drag, &move);
}

void LuDefaultSceneEventHandler::mouseUpEvent(LuMouseUpEvent* event)
{
    LuGraphicsScene* owner = scene();
    // The copy of a release sent below comes back through here; it is only delivered. Handled
    // again it would end the drag early and, while another item holds the grab, send itself
    // again without end.
    if (!owner || m_sendingReleaseCopy)
        return;
    if (LuGraphicsItem* pressed = owner->roleItem(LuGraphicsScene::PressedItemRole)) {
        LuGraphicsItem* releaseTarget = event->findTarget(owner);
        if (releaseTarget == pressed) {
            // Kept as the release's target: the grab that chose it ends below, before the
            // release reaches the items, and the pressed item must still get its release.
            event->setTarget(pressed);
            event->targetResolved = 1;
            event->prepareForItem(pressed);
            const bool dragMoved = owner->roleItem(LuGraphicsScene::DragTargetRole) != nullptr;
            // A grab can make the pressed item the target although the cursor has left it, so the
            // position is tested too: with a rect from 0, 0 to 100, 20, a release at 50, 30 is no
            // click.
            if (pressed->rect().contains(LuPointF(event->itemPos)) && !dragMoved) {
                LuMouseClickedEvent clicked;
                clicked.copyPointerFrom(*event);
                clicked.clickedItem = pressed;
                owner->sendEvent(&clicked);
            }
        } else {
            // Released elsewhere (or over nothing): the pressed item still hears of its release.
            LuMouseUpEvent release(*event);
            m_sendingReleaseCopy = true;
            owner->sendEventTo(pressed, &release);
            m_sendingReleaseCopy = false;
            event->accept();
        }
    }
    if (LuGraphicsItem* drag = owner->roleItem(LuGraphicsScene::DragItemRole)) {
        event->setTarget(drag);
        // Cleared before the end event goes out, so that handlers it reaches find the drag already
        // over.
        owner->setRoleItem(LuGraphicsScene::DragItemRole, nullptr);
        LuDragEndEvent end;
        end.copyFromMouse(*event);
        // Taken before the end event, whose handlers may destroy the dragged item; the drop then
        // carries an empty reference, not a dangling pointer.
        LuWeakRef source(drag);
        owner->sendEventTo(drag, &end);
        LuDragDropEvent drop;
        drop.copyPointerFrom(*event);
        drop.source = source;
        owner->sendEvent(&drop);
    }
    // Must come before the hover refresh below, since a view does not update hover while an item
    // holds the mouse.
    endImplicitGrabs();
    // Works on a copy of the list, because handlers of the hover events may add or remove views.
    for (LuSceneView* sceneView : std::vector<LuSceneView*>(owner->views())) {
        LuGraphicsView* view = dynamic_cast<LuGraphicsView*>(sceneView);
        if (!view)
            continue;
        LuUpdateHoverEvent hover;
        hover.mouseEvent = event;
        view->sendEvent(&hover);
    }
}

// These kinds are dispatched but change nothing here, and their events stay unaccepted.
void LuDefaultSceneEventHandler::wheelEvent(LuMouseWheelEvent*) {}
void LuDefaultSceneEventHandler::keyDownEvent(LuKeyDownEvent*) {}
void LuDefaultSceneEventHandler::keyUpEvent(LuKeyUpEvent*) {}
void LuDefaultSceneEventHandler::charEvent(LuCharEvent*) {}
void LuDefaultSceneEventHandler::hoverEnterEvent(LuHoverEnterEvent*) {}
void LuDefaultSceneEventHandler::hoverGainEvent(LuHoverGainEvent*) {}
void LuDefaultSceneEventHandler::hoverLeaveEvent(LuHoverLeaveEvent*) {}
void LuDefaultSceneEventHandler::resizeEvent(LuResizeEvent*) {}
