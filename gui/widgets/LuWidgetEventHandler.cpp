/*
 * Translates input events into what a widget shows: state bits on its background frame and a hand
 * cursor for movable widgets. handleEvent lets the event signals go first and passes what they
 * leave to the default handler. Enabling and disabling end in syncEnabledState, which sets the
 * bits afresh from the scene. m_cursorPushed pairs every saved cursor with one restore, across
 * hover changes, disabling and destruction.
 */
#include "gui/widgets/LuWidgetEventHandler.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuEvents.h"
#include "gui/core/LuSceneEventHooks.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/widgets/LuWidgetItem.h"
#include "gui/window/LuCursor.h"

LU_DEFINE_CLASS(LuWidgetEventHandler, LuDefaultItemEventHandler, "WEHR")

LuWidgetEventHandler::LuWidgetEventHandler(LuGraphicsItem* item, LuGraphicsFrameItem* background)
    : m_background(background)
{
    setItem(item);
}

LuWidgetEventHandler::~LuWidgetEventHandler()
{
    // A widget that dies under the mouse gets no hover leave.
    if (m_cursorPushed)
        popCursor();
}

LuEventSignalDispatch* LuWidgetEventHandler::eventSignals()
{
    if (!m_eventSignals)
        m_eventSignals.reset(new LuEventSignalDispatch(item()));
    return m_eventSignals.get();
}

void LuWidgetEventHandler::handleEvent(LuEvent* event)
{
    if (!event)
        return;
    if (m_eventSignals) {
        // A receiver may delete the widget, and this handler with it.
        const LuWeakRef widget(item());
        // A true result from dispatch ends the handling, so the background keeps its state for
        // that event. Once the widget is gone, no member may be read any more.
        if (m_eventSignals->dispatch(item(), event) || !widget.get())
            return;
    }
    LuDefaultItemEventHandler::handleEvent(event);
}

void LuWidgetEventHandler::mouseDownEvent(LuMouseDownEvent* event)
{
    if (m_background)
        m_background->setPressed(true);
    event->accept();
}

void LuWidgetEventHandler::mouseUpEvent(LuMouseUpEvent* event)
{
    if (m_background)
        m_background->setPressed(false);
    event->accept();
}

void LuWidgetEventHandler::hoverEnterEvent(LuHoverEnterEvent* event)
{
    repaintItem();
    setHovered(true);
    event->accept();
}

void LuWidgetEventHandler::hoverLeaveEvent(LuHoverLeaveEvent* event)
{
    repaintItem();
    setHovered(false);
    event->accept();
}

// Focus events change the picture but, unlike presses and hover, are not accepted here.
void LuWidgetEventHandler::focusInEvent(LuFocusInEvent*)
{
    repaintItem();
    if (m_background)
        m_background->setFocused(true);
}

void LuWidgetEventHandler::focusOutEvent(LuFocusOutEvent*)
{
    repaintItem();
    if (m_background)
        m_background->setFocused(false);
}

void LuWidgetEventHandler::dragStartEvent(LuDragStartEvent* event)
{
    event->accept();
}

void LuWidgetEventHandler::dragMoveEvent(LuDragMoveEvent* event)
{
    // The delta is added to the present position, so moves build on each other: at (10, 20) a
    // delta of (3, -2) leads to (13, 18).
    if (LuGraphicsItem* widget = item())
        widget->setPos(widget->x() + event->delta.x, widget->y() + event->delta.y);
    event->accept();
}

void LuWidgetEventHandler::dragEndEvent(LuDragEndEvent* event)
{
    event->accept();
}

void LuWidgetEventHandler::setHovered(bool on)
{
    if (m_background)
        m_background->setHovered(on);
    if (on && !m_cursorPushed && showsHandCursor()) {
        pushCursor();
        setCursor(LuCursor::Hand);
        m_cursorPushed = true;
    } else if (!on && m_cursorPushed) {
        // This branch asks only whether a cursor was pushed, not showsHandCursor(), so a widget
        // that stopped being movable while hovered still gives the saved cursor back.
        popCursor();
        m_cursorPushed = false;
    }
}

bool LuWidgetEventHandler::showsHandCursor() const
{
    const LuGraphicsItem* widget = item();
    return widget && widget->testFlag(LuGraphicsItem::ItemIsMovable) && !luItemIsFrameWindow(widget);
}

// The view keeps every hovered item, innermost on top, as the scene's hover item.
bool LuWidgetEventHandler::isUnderMouse() const
{
    LuGraphicsItem* widget = item();
    if (!widget || !widget->scene())
        return false;
    LuGraphicsItem* hovered = widget->scene()->roleItem(LuGraphicsScene::HoverItemRole);
    // A hovered descendant counts too, since the scene's hover item is the innermost one.
    return hovered && (hovered == widget || widget->isAncestorOf(hovered));
}

void LuWidgetEventHandler::setEnabled(bool enabled)
{
    LuDefaultItemEventHandler::setEnabled(enabled);
    syncEnabledState(enabled);
}

void LuWidgetEventHandler::syncEnabledState(bool enabled)
{
    // Without a background the owner's two hooks are not called either.
    if (!m_background)
        return;
    // While disabled the widget's handler sees nothing, so a release or a hover leave would
    // never arrive: drop what the widget shows now and ask the scene again when enabled.
    const bool wasPressed = (m_background->frameFlags() & LuGraphicsFrameItem::Pressed) != 0;
    // A press is only dropped, not brought back on enabling. The old bit had to be read before
    // this call, as pressDropped depends on it.
    m_background->setPressed(false);
    setHovered(enabled && isUnderMouse());
    LuGraphicsItem* widget = item();
    m_background->setFocused(enabled && widget && widget->hasFocus());
    m_background->setDisabled(!enabled);
    // The hooks run after all bits are set, so an owner that calls state() in them reads the new
    // state.
    auto* owner = objectCast<LuWidgetItem>(widget);
    if (owner && wasPressed)
        owner->pressDropped();
    if (owner)
        owner->enabledStateShown();
}
