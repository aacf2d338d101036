/*
 * Painting reads rect() afresh on each call, so the fill follows size changes without any cached
 * geometry here.
 */
#include "gui/scene/LuGraphicsRectItem.h"

#include "gui/scene/LuPainter.h"

LU_DEFINE_CLASS(LuGraphicsRectItem, LuGraphicsItem, "GRTM")

LuGraphicsRectItem::LuGraphicsRectItem(LuGraphicsItem* parent, LuGraphicsScene* scene, const LuColor& color)
    : LuGraphicsItem(parent, scene), m_color(color)
{
}

void LuGraphicsRectItem::paint(LuPainter* painter)
{
    painter->fillRect(rect(), m_color);
}
