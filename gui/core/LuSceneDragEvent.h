#pragma once

#include "gui/core/LuSceneEvent.h"
#include "gui/scene/LuPoint.h"

#include <cstdint>

class LuMouseEvent;

// A drag of an item: target is the drag source, which must be movable. The positions come from
// the mouse event that caused it.
class LuSceneDragEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    bool canDeliverTo(LuGraphicsItem* item) override;
    // Takes the positions, the button and the view of the mouse event.
    virtual void copyFromMouse(const LuMouseEvent& mouse);

    LuPoint screenPos;
    LuPoint windowPos;
    LuPoint viewPos;
    LuPoint scenePos;
    int32_t button = 0;
};

class LuDragStartEvent : public LuSceneDragEvent {
    LU_DECLARE_CLASS
};

class LuDragMoveEvent : public LuSceneDragEvent {
    LU_DECLARE_CLASS
public:
    // The mouse move's delta and scenePos.
    LuPoint delta;
    LuPoint movePos;
};

class LuDragEndEvent : public LuSceneDragEvent {
    LU_DECLARE_CLASS
};
