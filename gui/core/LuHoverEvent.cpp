/*
 * Registers the hover event classes and limits their delivery to items that accept hover events; a
 * null item is refused.
 */
#include "gui/core/LuHoverEvent.h"

#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuHoverEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuHoverEnterEvent, LuHoverEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuHoverGainEvent, LuHoverEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuHoverLeaveEvent, LuHoverEvent, LU_COUNTER)

bool LuHoverEvent::canDeliverTo(LuGraphicsItem* item)
{
    return item && item->testFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
}

LuHoverGainEvent::LuHoverGainEvent(LuGraphicsItem* target)
{
    setTarget(target);
}
