/*
 * Registers the item drag events, limits them to movable items and fills them from a mouse event.
 * The copy leaves target alone and the inherited findTarget returns just that, so the sender must
 * set the drag source itself.
 */
#include "gui/core/LuSceneDragEvent.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuSceneDragEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuDragStartEvent, LuSceneDragEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuDragMoveEvent, LuSceneDragEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuDragEndEvent, LuSceneDragEvent, LU_COUNTER)

bool LuSceneDragEvent::canDeliverTo(LuGraphicsItem* item)
{
    return item && item->testFlag(LuGraphicsItem::ItemIsMovable);
}

void LuSceneDragEvent::copyFromMouse(const LuMouseEvent& mouse)
{
    screenPos = mouse.screenPos;
    windowPos = mouse.windowPos;
    viewPos = mouse.viewPos;
    scenePos = mouse.scenePos;
    button = mouse.button;
    view = mouse.view;
}
