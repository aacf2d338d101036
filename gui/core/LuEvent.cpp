/*
 * Registers the root event class and reports an event's type as its class record.
 */
#include "gui/core/LuEvent.h"

LU_DEFINE_CLASS(LuEvent, LuRttiObject, LU_COUNTER)

LuEvent::~LuEvent() = default;

const LuClassRecord* LuEvent::eventType() const
{
    return classRecord();
}
