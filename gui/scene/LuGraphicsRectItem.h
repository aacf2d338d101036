/*
 * A plain block of colour for the scene graph; position, size and stacking come from the base
 * item.
 */
#pragma once

#include "gui/scene/LuColor.h"
#include "gui/scene/LuGraphicsItem.h"

// Fills its rectangle with one colour.
class LuGraphicsRectItem : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    // Without a colour argument the block is opaque white.
    explicit LuGraphicsRectItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr,
                                const LuColor& color = LuColor(255, 255, 255, 255));

    const LuColor& color() const { return m_color; }
    void paint(LuPainter* painter) override;

private:
    LuColor m_color;
};
