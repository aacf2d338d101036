#include "gui/core/LuItemEventHandler.h"

#include "gui/core/LuEvent.h"

LU_DEFINE_CLASS(LuItemEventHandler, LuEventHandler, "IEHR")

void LuItemEventHandler::setHandlerFlag(uint16_t bits, bool on)
{
    m_handlerFlags = on ? uint16_t(m_handlerFlags | bits) : uint16_t(m_handlerFlags & ~bits);
}

void LuItemEventHandler::addEventCallback(const LuClassRecord* eventClass, Callback callback)
{
    m_callbacks.addEventCallback(eventClass, callback);
}

void LuItemEventHandler::run(LuEvent* event)
{
    if (!event || !isEnabled() || m_callbacks.call(m_item, event))
        return;
    handleEvent(event);
}
