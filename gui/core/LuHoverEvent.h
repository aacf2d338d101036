#pragma once

#include "gui/core/LuSceneEvent.h"

// Hover changes go to their target, and only to items that accept hover events.
class LuHoverEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    bool canDeliverTo(LuGraphicsItem* item) override;
};

class LuHoverEnterEvent : public LuHoverEvent {
    LU_DECLARE_CLASS
};

class LuHoverGainEvent : public LuHoverEvent {
    LU_DECLARE_CLASS
public:
    explicit LuHoverGainEvent(LuGraphicsItem* target = nullptr);
};

class LuHoverLeaveEvent : public LuHoverEvent {
    LU_DECLARE_CLASS
};
