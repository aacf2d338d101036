#pragma once

#include "gui/core/LuRttiObject.h"

#include <cstdint>

// Root of every event. An event's type is its class record: handlers compare eventType()
// with a class's staticClassRecord() for the exact class, and use inheritsFrom for a family.
class LuEvent : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    enum Flag : uint16_t {
        Accepted = 0x1,
        // Delivered to the target and then down its children instead of up its parents.
        DeliverDown = 0x2,
    };

    LuEvent() = default;
    LuEvent(const LuEvent& other) : LuRttiObject(), flags(other.flags) {}
    LuEvent& operator=(const LuEvent& other)
    {
        flags = other.flags;
        return *this;
    }
    ~LuEvent() override;

    // The same record as classRecord(), for every event class.
    virtual const LuClassRecord* eventType() const;
    // Of exactly class E, not of a subclass: what the default handlers dispatch on.
    template<class E>
    bool isExactly() const { return eventType() == E::staticClassRecord(); }

    bool isAccepted() const { return (flags & Accepted) != 0; }
    void accept() { flags |= Accepted; }
    void ignore() { flags &= uint16_t(~Accepted); }
    void setAccepted(bool accepted) { accepted ? accept() : ignore(); }
    bool deliversDown() const { return (flags & DeliverDown) != 0; }

    // Copied whole with the event.
    uint16_t flags = 0;
};
