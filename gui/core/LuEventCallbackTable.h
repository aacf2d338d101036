#pragma once

#include "gui/core/LuEvent.h"

#include <map>

// One plain callback per event class, as view and scene handlers keep them: a later callback
// for the same class replaces the earlier one.
template<class Owner>
class LuEventCallbackTable {
public:
    using Callback = void (*)(Owner* owner, LuEvent* event);

    void addEventCallback(const LuClassRecord* eventClass, Callback callback) { m_callbacks[eventClass] = callback; }
    bool isEmpty() const { return m_callbacks.empty(); }

    // Calls the callback stored for the event's exact class; true when the event is accepted
    // afterwards, so the handler's own handling is skipped.
    bool call(Owner* owner, LuEvent* event) const
    {
        if (m_callbacks.empty())
            return false;
        auto it = m_callbacks.find(event->eventType());
        if (it == m_callbacks.end() || !it->second)
            return false;
        it->second(owner, event);
        return event->isAccepted();
    }

private:
    std::map<const LuClassRecord*, Callback> m_callbacks;
};
