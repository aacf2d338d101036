#pragma once

#include "gui/core/LuEventCallbackListTable.h"
#include "gui/core/LuEventHandler.h"

#include <cstdint>

class LuGraphicsItem;

// An item's stage of the handler chain, with a list of plain callbacks per event class. A
// disabled handler (its item is disabled) sees nothing.
class LuItemEventHandler : public LuEventHandler {
    LU_DECLARE_CLASS
public:
    using Callback = LuEventCallbackListTable<LuGraphicsItem>::Callback;

    enum HandlerFlag : uint16_t {
        TakesBubbledEvents = 0x1,
        TakesDescendingEvents = 0x2,
        HandlerEnabled = 0x4,
    };

    LuGraphicsItem* item() const { return m_item; }
    // Set by the item the handler is installed on.
    void setItem(LuGraphicsItem* item) { m_item = item; }

    uint16_t handlerFlags() const { return m_handlerFlags; }
    bool testHandlerFlag(uint16_t bits) const { return (m_handlerFlags & bits) != 0; }
    void setHandlerFlag(uint16_t bits, bool on = true);
    bool isEnabled() const { return testHandlerFlag(HandlerEnabled); }
    // Follows the item's enabled state; handlers that show it (widgets) extend this.
    virtual void setEnabled(bool enabled) { setHandlerFlag(HandlerEnabled, enabled); }

    // Appends to the callbacks of that class.
    void addEventCallback(const LuClassRecord* eventClass, Callback callback);
    // When enabled: the callbacks of the event's exact class until one accepts, then
    // handleEvent unless one did.
    void run(LuEvent* event);

private:
    LuGraphicsItem* m_item = nullptr;
    LuEventCallbackListTable<LuGraphicsItem> m_callbacks;
    uint16_t m_handlerFlags = HandlerEnabled;
};
