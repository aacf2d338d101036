#pragma once

#include "gui/core/LuEvent.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuPoint.h"

#include <cstdint>

class LuGraphicsItem;
class LuGraphicsScene;
class LuGraphicsView;

// An event delivered through a view and its scene to an item. Each family decides which item
// it goes to (findTarget) and which items may see it (canDeliverTo).
class LuSceneEvent : public LuEvent {
    LU_DECLARE_CLASS
public:
    LuSceneEvent() = default;
    LuSceneEvent(const LuSceneEvent&) = default;
    LuSceneEvent& operator=(const LuSceneEvent&) = default;
    ~LuSceneEvent() override;

    // Called once before scene delivery; positional events map into scene coordinates.
    virtual void prepareForView(LuGraphicsView* view);
    // Called before delivery to the target; positional events map into its coordinates.
    virtual void prepareForItem(LuGraphicsItem* item);
    // The item the event goes to when scene handling did not accept it; none means no item.
    virtual LuGraphicsItem* findTarget(LuGraphicsScene* scene);
    // prepareForView, then findTarget on the view's scene.
    virtual LuGraphicsItem* resolveTarget(LuGraphicsView* view);
    virtual bool canDeliverTo(LuGraphicsItem* item);

    LuGraphicsItem* targetItem() const;
    void setTarget(LuGraphicsItem* item);
    LuGraphicsItem* acceptorItem() const;
    void setAcceptor(LuGraphicsItem* item);

    LuWeakRef target;
    LuWeakRef acceptor;
    LuWeakRef view;
    int32_t bubbleDepth = 0;
    int32_t descentDepth = 0;

protected:
    // The first item at scenePos from the top that canDeliverTo accepts, not looking past an
    // item that stops event propagation.
    LuGraphicsItem* topmostDeliverableAt(LuGraphicsScene* scene, const LuPoint& scenePos);
};

// Sent to the scene's handler when an item accepted acceptedEvent; never to an item.
class LuEventAcceptedEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    bool canDeliverTo(LuGraphicsItem* item) override;

    LuSceneEvent* acceptedEvent = nullptr;
};
