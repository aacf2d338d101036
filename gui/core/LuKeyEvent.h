#pragma once

#include "gui/core/LuSceneEvent.h"

#include <cstdint>

// Keyboard events go to the scene's keyboard owner (role 4), else their target, else the
// focus item, and only to an item that has the focus.
class LuKeyEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    enum ModifierBit : uint8_t {
        ShiftBit = 0x1,
        ControlBit = 0x2,
        AltBit = 0x4,
    };
    enum Modifier : int32_t {
        ShiftModifier = 0x02000000,
        ControlModifier = 0x04000000,
        AltModifier = 0x08000000,
    };

    // Samples shift, control and alt from the current keyboard state.
    LuKeyEvent();

    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
    bool canDeliverTo(LuGraphicsItem* item) override;

    bool shiftHeld() const { return (modifierBits & ShiftBit) != 0; }
    bool controlHeld() const { return (modifierBits & ControlBit) != 0; }
    bool altHeld() const { return (modifierBits & AltBit) != 0; }

    int32_t virtualKey = 0;
    int32_t keyData = 0;
    uint8_t modifierBits = 0;
    int32_t modifiers = 0;
};

class LuKeyDownEvent : public LuKeyEvent {
    LU_DECLARE_CLASS
};

class LuKeyUpEvent : public LuKeyEvent {
    LU_DECLARE_CLASS
};

class LuCharEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
    bool canDeliverTo(LuGraphicsItem* item) override;

    // One UTF-16 code unit.
    int32_t character = 0;
    int32_t keyData = 0;
};
