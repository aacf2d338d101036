#pragma once

#include "gui/core/LuSceneEvent.h"
#include "gui/scene/LuPoint.h"

#include <cstdint>

// The one layout of every mouse event. The target search runs once per event: its answer is
// kept in target and targetResolved is set.
class LuMouseEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    enum Button : int32_t {
        NoButton = 0,
        LeftButton = 1,
        RightButton = 2,
        MiddleButton = 4,
    };

    void prepareForView(LuGraphicsView* view) override;
    void prepareForItem(LuGraphicsItem* item) override;
    // The mouse grabber, else the item under scenePos (see searchTarget).
    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
    // Only items whose accepted-button mask has the event's button, if it has one.
    bool canDeliverTo(LuGraphicsItem* item) override;

    // Positions, button, nonClient and hitTestCode of other; nothing of the scene part.
    void copyPointerFrom(const LuMouseEvent& other);

    LuPoint screenPos;
    LuPoint windowPos;
    LuPoint viewPos;
    LuPoint scenePos;
    LuPoint itemPos;
    int32_t button = NoButton;
    uint8_t targetResolved = 0;
    uint8_t nonClient = 0;
    int32_t hitTestCode = 0;

protected:
    // The cached answer once resolved; else the topmost item at scenePos that may see the
    // event, cached.
    LuGraphicsItem* searchTarget(LuGraphicsScene* scene);
    LuGraphicsItem* cacheTarget(LuGraphicsItem* item);
};

class LuSceneMouseEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
};

class LuMouseDownEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
};

class LuMouseUpEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
};

class LuMouseDbClickEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
};

// Without a grabber a move goes to the hovered item (scene role 0) before searching.
class LuMouseMoveEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
public:
    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;

    // viewPos minus the viewPos of the previous mouse event.
    LuPoint delta;
};

// The wheel never goes by position: grabber, else the focus item, which must be focusable.
class LuMouseWheelEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
public:
    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
    bool canDeliverTo(LuGraphicsItem* item) override;

    int32_t keyState = 0;
    // Signed, a multiple of 120 per notch.
    double delta = 0.0;
};

class LuMouseClickedEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
public:
    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
    LuGraphicsItem* resolveTarget(LuGraphicsView* view) override;

    LuGraphicsItem* clickedItem = nullptr;
};

class LuMouseHoverEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
};

class LuMouseLeaveEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
};

// Goes to the enabled, visible drop target under the cursor that is not the dragged item;
// a grab does not redirect it.
class LuDragDropEvent : public LuMouseEvent {
    LU_DECLARE_CLASS
public:
    enum : uint32_t { DropTargetState = 0x2000 };

    LuGraphicsItem* findTarget(LuGraphicsScene* scene) override;
    bool canDeliverTo(LuGraphicsItem* item) override;

    LuGraphicsItem* sourceItem() const;

    LuWeakRef source;
};

// The first client mouse move after the cursor was over the non-client area.
class LuMouseNcToClientEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
};

// Asks the views to recompute hover from mouseEvent (after a release).
class LuUpdateHoverEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    LuMouseEvent* mouseEvent = nullptr;
};
