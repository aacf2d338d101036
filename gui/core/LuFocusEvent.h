#pragma once

#include "gui/core/LuSceneEvent.h"

#include <cstdint>

// Focus changes go to their target, and only to focusable items.
class LuFocusEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    bool canDeliverTo(LuGraphicsItem* item) override;

    int32_t reason = 8;
};

class LuFocusInEvent : public LuFocusEvent {
    LU_DECLARE_CLASS
};

class LuFocusOutEvent : public LuFocusEvent {
    LU_DECLARE_CLASS
};

class LuFocusGainEvent : public LuFocusEvent {
    LU_DECLARE_CLASS
};
