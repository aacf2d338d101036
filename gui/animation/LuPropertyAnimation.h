#pragma once

#include "base/LuString.h"
#include "gui/animation/LuVariantAnimation.h"
#include "gui/core/LuWeakRef.h"

// Writes each value into a named property of its target item. The property is never read, so
// the start value must be set.
class LuPropertyAnimation : public LuVariantAnimation {
    LU_DECLARE_CLASS

    explicit LuPropertyAnimation(LuObject* parent = nullptr);
    ~LuPropertyAnimation() override;

    const LuString& propertyName() const { return m_propertyName; }
    void setPropertyName(const LuString& name) { m_propertyName = name; }
    // The item written to, or none once it has gone.
    LuGraphicsItem* target() const;

protected:
    void updateCurrentValue(const LuVariant& value) override;
    void attachedToItem(LuGraphicsItem* item) override;
    void detachedFromItem(LuGraphicsItem* item) override;

private:
    LuWeakRef m_target;
    LuString m_propertyName;
};
