/*
 * Gives a push button a checked flag that shows in its icon. The icon is chosen from the flag and
 * the widget state, so setChecked and the event handler both call updateIcon after a change.
 * Setting the icon or the text refits the size, and a real change of the flag is then reported as
 * an event.
 */
#include "gui/widgets/LuCheckBox.h"

#include "gui/core/LuWidgetEvent.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/widgets/LuCheckBoxEventHandler.h"

LU_DEFINE_CLASS(LuCheckBox, LuPushButton, "CBOX")

LuCheckBox::LuCheckBox(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuPushButton(parent, scene)
{
    setFlag(ItemIsFocusable, false);
    if (background())
        background()->setVisible(false);
    setEventHandler(new LuCheckBoxEventHandler(this, background()));
    updateIcon();
    setText(LuString());
    setContentMargins(2, 2, 2);
    // Sized with its margins from the start, not only after the first state change.
    adjustSizeToContent();
}

const wchar_t* LuCheckBox::iconName(bool checked, WidgetState state)
{
    static const wchar_t* const names[][2] = {
        {L"lugui:checkbox_default_normal.png", L"lugui:checkbox_selected_normal.png"},
        {L"lugui:checkbox_default_hover.png", L"lugui:checkbox_selected_hover.png"},
        {L"lugui:checkbox_default_pressdown.png", L"lugui:checkbox_selected_pressdown.png"},
        {L"lugui:checkbox_default_pressdown.png", L"lugui:checkbox_selected_pressdown.png"},
        {L"lugui:checkbox_default_disable.png", L"lugui:checkbox_selected_disable.png"},
    };
    // The state is used as the row index, so the table must keep the order of the WidgetState
    // values. A state outside the range falls back to the normal row instead of reading past the
    // table.
    const int row = state >= StateNormal && state <= StateDisabled ? state : StateNormal;
    return names[row][checked ? 1 : 0];
}

void LuCheckBox::updateIcon()
{
    setIcon(LuString::fromUtf16(iconName(isChecked(), state())));
}

void LuCheckBox::setIcon(const LuString& name)
{
    LuPushButton::setIcon(name);
    adjustSizeToContent();
}

void LuCheckBox::setText(const LuString& text)
{
    LuPushButton::setText(text);
    adjustSizeToContent();
}

void LuCheckBox::setChecked(bool checked)
{
    const int32_t value = checked ? 1 : 0;
    // Setting the value it already has sends no event, so a listener that sets the reported value
    // again does not start a loop.
    if (value == m_checked)
        return;
    // Flag and icon change before the event goes out, so a listener that calls isChecked gets the
    // new value.
    m_checked = value;
    updateIcon();

    LuCheckBoxEvent event;
    event.checked = uint8_t(value);
    event.state = value;
    if (scene()) {
        scene()->sendEventTo(this, &event);
    } else if (LuItemEventHandler* handler = eventHandler()) {
        // Outside a scene the check box's own handler is all the delivery there is.
        event.setTarget(this);
        handler->run(&event);
    }
}
