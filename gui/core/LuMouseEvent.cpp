/*
 * Registers the pointer event classes and decides which item an event goes to. By default the
 * scene's mouse grabber wins, else the target is searched for at scenePos and kept for later
 * calls; move, wheel, click and drag-drop events replace parts of that rule. scenePos must be
 * filled in before a search, by prepareForView or copyPointerFrom for instance, and itemPos is
 * derived from it.
 */
#include "gui/core/LuMouseEvent.h"

#include "gui/core/LuSceneEventHooks.h"
#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuMouseEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuSceneMouseEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseDownEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseUpEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseDbClickEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseMoveEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseWheelEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseClickedEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseHoverEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseLeaveEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuDragDropEvent, LuMouseEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMouseNcToClientEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuUpdateHoverEvent, LuSceneEvent, LU_COUNTER)

void LuMouseEvent::prepareForView(LuGraphicsView* view)
{
    scenePos = luMapViewToScene(view, viewPos);
}

void LuMouseEvent::prepareForItem(LuGraphicsItem* item)
{
    if (item)
        itemPos = item->mapFromScene(scenePos);
}

LuGraphicsItem* LuMouseEvent::findTarget(LuGraphicsScene* scene)
{
    // The grabber is returned without being cached, so a change of grabber takes effect on the
    // next call.
    if (LuGraphicsItem* grabber = luSceneMouseGrabber(scene))
        return grabber;
    return searchTarget(scene);
}

bool LuMouseEvent::canDeliverTo(LuGraphicsItem* item)
{
    // An event without a button passes here for any item; otherwise the item must accept that
    // button.
    return button == NoButton || (luItemAcceptedButtons(item) & uint32_t(button)) != 0;
}

void LuMouseEvent::copyPointerFrom(const LuMouseEvent& other)
{
    // The target and targetResolved are not copied, so the receiving event still finds its own
    // target.
    screenPos = other.screenPos;
    windowPos = other.windowPos;
    viewPos = other.viewPos;
    scenePos = other.scenePos;
    itemPos = other.itemPos;
    button = other.button;
    nonClient = other.nonClient;
    hitTestCode = other.hitTestCode;
}

LuGraphicsItem* LuMouseEvent::searchTarget(LuGraphicsScene* scene)
{
    if (targetResolved)
        return targetItem();
    return cacheTarget(topmostDeliverableAt(scene, scenePos));
}

LuGraphicsItem* LuMouseEvent::cacheTarget(LuGraphicsItem* item)
{
    setTarget(item);
    // Set for a null item too, so a search that found nothing is not repeated.
    targetResolved = 1;
    return item;
}

LuGraphicsItem* LuMouseMoveEvent::findTarget(LuGraphicsScene* scene)
{
    if (LuGraphicsItem* grabber = luSceneMouseGrabber(scene))
        return grabber;
    if (targetResolved)
        return targetItem();
    // The hovered item is taken without a hit test at scenePos; the search runs only when nothing
    // is hovered.
    if (LuGraphicsItem* hovered = luSceneRoleItem(scene, LuRoleHoverItem))
        return cacheTarget(hovered);
    return searchTarget(scene);
}

LuGraphicsItem* LuMouseWheelEvent::findTarget(LuGraphicsScene* scene)
{
    if (LuGraphicsItem* grabber = luSceneMouseGrabber(scene))
        return grabber;
    if (targetResolved)
        return targetItem();
    // No search by position follows: without a focus item, null is cached as the target.
    return cacheTarget(luSceneRoleItem(scene, LuRoleFocusItem));
}

bool LuMouseWheelEvent::canDeliverTo(LuGraphicsItem* item)
{
    return item && item->testFlag(LuGraphicsItem::ItemIsFocusable);
}

LuGraphicsItem* LuMouseClickedEvent::findTarget(LuGraphicsScene*)
{
    return clickedItem;
}

LuGraphicsItem* LuMouseClickedEvent::resolveTarget(LuGraphicsView*)
{
    return clickedItem;
}

LuGraphicsItem* LuDragDropEvent::findTarget(LuGraphicsScene* scene)
{
    // Unlike the base version, this ignores the mouse grabber and goes straight to the cached or
    // searched target.
    return searchTarget(scene);
}

bool LuDragDropEvent::canDeliverTo(LuGraphicsItem* item)
{
    constexpr uint32_t needed = DropTargetState | LuGraphicsItem::Visible | LuGraphicsItem::Enabled;
    // All three bits must be set, so a hidden or disabled drop target is refused, as is the item
    // the drag came from.
    return item && item != sourceItem() && (item->state() & needed) == needed;
}

LuGraphicsItem* LuDragDropEvent::sourceItem() const
{
    return source.as<LuGraphicsItem>();
}
