/*
 * Registers the focus event classes and limits their delivery to items flagged focusable; a null
 * item is refused.
 */
#include "gui/core/LuFocusEvent.h"

#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuFocusEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuFocusInEvent, LuFocusEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuFocusOutEvent, LuFocusEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuFocusGainEvent, LuFocusEvent, LU_COUNTER)

bool LuFocusEvent::canDeliverTo(LuGraphicsItem* item)
{
    return item && item->testFlag(LuGraphicsItem::ItemIsFocusable);
}
