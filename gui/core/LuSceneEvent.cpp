/*
 * Supplies the default routing of scene events: resolveTarget prepares the event, then findTarget
 * names the item, by default the one already stored in target. Derived events can override the
 * choice and search by position with topmostDeliverableAt.
 */
#include "gui/core/LuSceneEvent.h"

#include "gui/core/LuSceneEventHooks.h"
#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuSceneEvent, LuEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuEventAcceptedEvent, LuSceneEvent, LU_COUNTER)

LuSceneEvent::~LuSceneEvent()
{
    target.reset();
    acceptor.reset();
    view.reset();
}

void LuSceneEvent::prepareForView(LuGraphicsView*) {}

void LuSceneEvent::prepareForItem(LuGraphicsItem*) {}

LuGraphicsItem* LuSceneEvent::findTarget(LuGraphicsScene*)
{
    return targetItem();
}

LuGraphicsItem* LuSceneEvent::resolveTarget(LuGraphicsView* view)
{
    // Must come first: positional events get their scene coordinates here, and findTarget may
    // search with them.
    prepareForView(view);
    return findTarget(luSceneOfView(view));
}

bool LuSceneEvent::canDeliverTo(LuGraphicsItem*)
{
    return true;
}

LuGraphicsItem* LuSceneEvent::targetItem() const
{
    return target.as<LuGraphicsItem>();
}

void LuSceneEvent::setTarget(LuGraphicsItem* item)
{
    target = item;
}

LuGraphicsItem* LuSceneEvent::acceptorItem() const
{
    return acceptor.as<LuGraphicsItem>();
}

void LuSceneEvent::setAcceptor(LuGraphicsItem* item)
{
    acceptor = item;
}

LuGraphicsItem* LuSceneEvent::topmostDeliverableAt(LuGraphicsScene* scene, const LuPoint& scenePos)
{
    for (LuGraphicsItem* item : luSceneItemsAt(scene, scenePos)) {
        // Tested before the stop flag, so a stopping item can still receive the event itself. If
        // it refuses, an accepting item below it is not reached.
        if (canDeliverTo(item))
            return item;
        if (item->testFlag(LuGraphicsItem::ItemStopsEventPropagation))
            return nullptr;
    }
    return nullptr;
}

bool LuEventAcceptedEvent::canDeliverTo(LuGraphicsItem*)
{
    return false;
}
