/*
 * Offers each event to the scene's callback table first and calls handleEvent when that returns
 * false; a null event is ignored.
 */
#include "gui/core/LuSceneEventHandler.h"

#include "gui/core/LuEvent.h"

LU_DEFINE_CLASS(LuSceneEventHandler, LuEventHandler, "SEHR")

void LuSceneEventHandler::addEventCallback(const LuClassRecord* eventClass, Callback callback)
{
    m_callbacks.addEventCallback(eventClass, callback);
}

void LuSceneEventHandler::run(LuEvent* event)
{
    if (!event || m_callbacks.call(m_scene, event))
        return;
    handleEvent(event);
}
