#pragma once

#include "gui/core/LuEvent.h"

#include <map>
#include <memory>
#include <vector>

// Several plain callbacks per event class, in the order added, as item handlers keep them.
template<class Owner>
class LuEventCallbackListTable {
public:
    using Callback = void (*)(Owner* owner, LuEvent* event);

    void addEventCallback(const LuClassRecord* eventClass, Callback callback)
    {
        if (!callback)
            return;
        std::shared_ptr<List>& list = m_callbacks[eventClass];
        if (!list)
            list = std::make_shared<List>();
        else if (list.use_count() > 1)
            list = std::make_shared<List>(*list);
        list->push_back(callback);
    }
    bool isEmpty() const { return m_callbacks.empty(); }

    // Calls the callbacks of the event's exact class in order, stopping at the first that
    // accepts the event; true when one did. Works on its own handle on the list, so callbacks
    // added meanwhile count from the next event.
    bool call(Owner* owner, LuEvent* event) const
    {
        return call(owner, event, [] { return false; });
    }
    // As above, but also stops once ownerGone() says a callback destroyed the owner (and so,
    // maybe, this table): the later callbacks would get a dead owner.
    template<class Gone>
    bool call(Owner* owner, LuEvent* event, Gone ownerGone) const
    {
        auto it = m_callbacks.find(event->eventType());
        if (it == m_callbacks.end())
            return false;
        std::shared_ptr<const List> snapshot = it->second;
        for (Callback callback : *snapshot) {
            callback(owner, event);
            if (event->isAccepted())
                return true;
            if (ownerGone())
                return false;
        }
        return false;
    }

private:
    using List = std::vector<Callback>;
    std::map<const LuClassRecord*, std::shared_ptr<List>> m_callbacks;
};
