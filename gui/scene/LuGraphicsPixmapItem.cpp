/*
 * Keeps one picture and stretches it over the item's current width and height when painting;
 * setting a picture resets the item to the picture's own size.
 */
#include "gui/scene/LuGraphicsPixmapItem.h"

#include "gui/scene/LuPainter.h"

LU_DEFINE_CLASS(LuGraphicsPixmapItem, LuGraphicsItem, "GPPM")

LuGraphicsPixmapItem::LuGraphicsPixmapItem(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuGraphicsItem(parent, scene)
{
}

void LuGraphicsPixmapItem::setImage(const LuImage& image)
{
    m_image = image;
    const LuPoint size = image.size();
    setRect(LuRectF(0, 0, size.x, size.y));
    // A picture of the same size leaves the rectangle as it was, so the repaint is requested
    // explicitly.
    update();
}

void LuGraphicsPixmapItem::setImageName(const LuString& name)
{
    setImage(LuImage(name));
}

void LuGraphicsPixmapItem::paint(LuPainter* painter)
{
    if (m_image.isNull())
        return;
    const LuRectF r = rect();
    painter->drawImage(0, 0, roundToInt(r.width), roundToInt(r.height), m_image);
}
