/*
 * Turns wheel and click events into single steps of a scroll bar, each of the bar's own step size.
 * Both handlers get the bar from item() and return without accepting the event when that item is
 * no scroll bar.
 */
#include "gui/widgets/LuScrollBarEventHandler.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuScrollBar.h"

LU_DEFINE_CLASS(LuScrollBarEventHandler, LuWidgetEventHandler, "SBEH")

LuScrollBarEventHandler::LuScrollBarEventHandler(LuGraphicsItem* item, LuGraphicsFrameItem* background)
    : LuWidgetEventHandler(item, background)
{
}

void LuScrollBarEventHandler::wheelEvent(LuMouseWheelEvent* event)
{
    auto* bar = objectCast<LuScrollBar>(item());
    if (!bar)
        return;
    // Away from the user scrolls back.
    if (event->delta >= 1e-8)
        bar->stepBack(bar->step());
    else
        bar->stepForward(bar->step());
    event->accept();
}

void LuScrollBarEventHandler::mouseClickedEvent(LuMouseClickedEvent* event)
{
    auto* bar = objectCast<LuScrollBar>(item());
    if (!bar || !bar->thumb())
        return;
    const LuPointF at = bar->mapFromScene(LuPointF(event->scenePos.x, event->scenePos.y));
    const LuRectF thumb = bar->thumb()->geometry();
    const bool horizontal = bar->orientation() == LuScrollBar::Horizontal;
    const double click = horizontal ? at.x : at.y;
    const double start = horizontal ? thumb.x : thumb.y;
    const double end = horizontal ? thumb.x + thumb.width : thumb.y + thumb.height;
    // With a thumb from 40 to 60, a click at 75 steps forward and one at 20 steps back. From 40
    // through 60 nothing moves, yet the click is accepted.
    if (click > end)
        bar->stepForward(bar->step());
    else if (click < start)
        bar->stepBack(bar->step());
    event->accept();
}
