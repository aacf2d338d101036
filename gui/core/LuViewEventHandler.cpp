/*
 * Offers an event to the callback for its class first, and to handleEvent when that does not
 * accept it.
 */
#include "gui/core/LuViewEventHandler.h"

#include "gui/core/LuEvent.h"

LU_DEFINE_CLASS(LuViewEventHandler, LuEventHandler, "VEHR")

void LuViewEventHandler::setView(LuGraphicsView* view)
{
    // There is no check for an unchanged view, because setting the same one again announces a new
    // scene.
    m_view = view;
    viewChanged();
}

void LuViewEventHandler::viewChanged() {}

void LuViewEventHandler::addEventCallback(const LuClassRecord* eventClass, Callback callback)
{
    m_callbacks.addEventCallback(eventClass, callback);
}

void LuViewEventHandler::run(LuEvent* event)
{
    if (!event || m_callbacks.call(m_view, event))
        return;
    handleEvent(event);
}
