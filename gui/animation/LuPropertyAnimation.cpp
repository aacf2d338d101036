/*
 * Passes each value computed by the base class on to the target item as a property write. The
 * attach and detach hooks, called from setTargetItem, keep m_target in step with the base's item;
 * being a weak reference, it lets updateCurrentValue skip the write once the item is gone.
 */
#include "gui/animation/LuPropertyAnimation.h"

#include "gui/scene/LuGraphicsItem.h"

LU_DEFINE_CLASS(LuPropertyAnimation, LuVariantAnimation, "PPAN")

LuPropertyAnimation::LuPropertyAnimation(LuObject* parent)
    : LuVariantAnimation(parent)
{
}

LuPropertyAnimation::~LuPropertyAnimation() = default;

LuGraphicsItem* LuPropertyAnimation::target() const
{
    return objectCast<LuGraphicsItem>(m_target.get());
}

void LuPropertyAnimation::updateCurrentValue(const LuVariant& value)
{
    // Ends of different types give no value: writing it would zero the property.
    if (!value.isValid())
        return;
    if (LuGraphicsItem* item = target())
        item->setProperty(m_propertyName, value);
}

void LuPropertyAnimation::attachedToItem(LuGraphicsItem* item)
{
    m_target = LuWeakRef(item);
}

void LuPropertyAnimation::detachedFromItem(LuGraphicsItem* item)
{
    if (target() == item)
        m_target = LuWeakRef();
}
