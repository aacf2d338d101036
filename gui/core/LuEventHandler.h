#pragma once

#include "gui/core/LuRttiObject.h"

class LuEvent;

// One stage of an event's way through view, scene and items.
class LuEventHandler : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    // Does nothing here; default handlers dispatch by exact event type from it.
    virtual void handleEvent(LuEvent* event);
};
