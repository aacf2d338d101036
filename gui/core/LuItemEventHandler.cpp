#include "gui/core/LuItemEventHandler.h"

#include "gui/core/LuEvent.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsItem.h"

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
    if (!event || !isEnabled())
        return;
    // A callback may delete the item, and this handler with it: nothing of either is
    // touched after that.
    const LuWeakRef item(m_item);
    const bool hasItem = m_item != nullptr;
    auto itemGone = [&item, hasItem] { return hasItem && !item.get(); };
    if (m_callbacks.call(m_item, event, itemGone) || itemGone())
        return;
    handleEvent(event);
}
