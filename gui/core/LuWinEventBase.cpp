/*
 * Chooses the scene item that receives a host window event. By default that is the frame window in
 * the scene's role slot; the hit test instead looks for an item under the cursor. Its
 * prepareForView must run before findTarget and prepareForItem, since both read the scenePos it
 * computes.
 */
#include "gui/core/LuWinEventBase.h"

#include "gui/core/LuSceneEventHooks.h"
#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuWinEventBase, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuResizeEvent, LuWinEventBase, LU_COUNTER)
LU_DEFINE_CLASS(LuMoveEvent, LuWinEventBase, LU_COUNTER)
LU_DEFINE_CLASS(LuWinOnShowEvent, LuWinEventBase, LU_COUNTER)
LU_DEFINE_CLASS(LuWinEvent, LuWinEventBase, LU_COUNTER)
LU_DEFINE_CLASS(LuNcHitTestEvent, LuWinEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuWinCommandEventBase, LuWinEventBase, LU_COUNTER)
LU_DEFINE_CLASS(LuWinCommandEvent, LuWinCommandEventBase, LU_COUNTER)
LU_DEFINE_CLASS(LuWinSysCommandEvent, LuWinCommandEventBase, LU_COUNTER)
LU_DEFINE_CLASS(LuWindowEvent, LuWinEventBase, LU_COUNTER)

LuGraphicsItem* LuWinEventBase::findTarget(LuGraphicsScene* scene)
{
    // An empty slot or an item that is not a frame window yields no target, and any target set
    // earlier stays.
    LuGraphicsItem* frame = luSceneRoleItem(scene, LuRoleFrameWindow);
    if (!luItemIsFrameWindow(frame))
        return nullptr;
    setTarget(frame);
    return frame;
}

bool LuResizeEvent::canDeliverTo(LuGraphicsItem* item)
{
    return item && item->isVisible();
}

void LuNcHitTestEvent::prepareForView(LuGraphicsView* view)
{
    scenePos = luMapViewToScene(view, viewPos);
}

void LuNcHitTestEvent::prepareForItem(LuGraphicsItem* item)
{
    if (item)
        itemPos = item->mapFromScene(scenePos);
}

LuGraphicsItem* LuNcHitTestEvent::findTarget(LuGraphicsScene* scene)
{
    // The flag is set even when nothing was found, so a miss is remembered and not searched for
    // again.
    if (targetResolved)
        return targetItem();
    LuGraphicsItem* found = topmostDeliverableAt(scene, scenePos);
    setTarget(found);
    targetResolved = 1;
    return found;
}

bool LuNcHitTestEvent::canDeliverTo(LuGraphicsItem* item)
{
    return luItemIsWidget(item);
}
