/*
 * Passes mouse, hover, focus and enabled changes to the base handler, then has the check box
 * choose its icon again. The base runs first because the icon is picked from the widget state, and
 * picking it earlier would miss a state the base sets. A click goes another way: it flips the flag
 * through setChecked, which refreshes the icon and reports the change itself.
 */
#include "gui/widgets/LuCheckBoxEventHandler.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/widgets/LuCheckBox.h"

LU_DEFINE_CLASS(LuCheckBoxEventHandler, LuWidgetEventHandler, "CBER")

LuCheckBoxEventHandler::LuCheckBoxEventHandler(LuCheckBox* checkBox, LuGraphicsFrameItem* background)
    : LuWidgetEventHandler(checkBox, background)
{
}

LuCheckBox* LuCheckBoxEventHandler::checkBox() const
{
    // Callers test the result, as there may be no check box behind the item.
    return objectCast<LuCheckBox>(item());
}

void LuCheckBoxEventHandler::updateIcon() const
{
    if (LuCheckBox* box = checkBox())
        box->updateIcon();
}

void LuCheckBoxEventHandler::syncEnabledState(bool enabled)
{
    LuWidgetEventHandler::syncEnabledState(enabled);
    updateIcon();
}

void LuCheckBoxEventHandler::mouseDownEvent(LuMouseDownEvent* event)
{
    LuWidgetEventHandler::mouseDownEvent(event);
    updateIcon();
}

void LuCheckBoxEventHandler::mouseUpEvent(LuMouseUpEvent* event)
{
    LuWidgetEventHandler::mouseUpEvent(event);
    updateIcon();
}

void LuCheckBoxEventHandler::mouseClickedEvent(LuMouseClickedEvent*)
{
    // The base's click handling is not called; the toggle is the whole response.
    if (LuCheckBox* box = checkBox())
        box->setChecked(!box->isChecked());
}

void LuCheckBoxEventHandler::hoverEnterEvent(LuHoverEnterEvent* event)
{
    LuWidgetEventHandler::hoverEnterEvent(event);
    updateIcon();
}

void LuCheckBoxEventHandler::hoverLeaveEvent(LuHoverLeaveEvent* event)
{
    LuWidgetEventHandler::hoverLeaveEvent(event);
    updateIcon();
}

void LuCheckBoxEventHandler::focusInEvent(LuFocusInEvent* event)
{
    LuWidgetEventHandler::focusInEvent(event);
    updateIcon();
}

void LuCheckBoxEventHandler::focusOutEvent(LuFocusOutEvent* event)
{
    LuWidgetEventHandler::focusOutEvent(event);
    updateIcon();
}
