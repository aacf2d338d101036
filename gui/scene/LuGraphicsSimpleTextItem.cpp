/*
 * Keeps the item's rectangle equal to the measured size of its text in its font. New text or a new
 * point size measures again before the next paint, which draws into that stored rectangle.
 */
#include "gui/scene/LuGraphicsSimpleTextItem.h"

#include "gui/scene/LuPainter.h"

LU_DEFINE_CLASS(LuGraphicsSimpleTextItem, LuGraphicsItem, "GSTM")

LuGraphicsSimpleTextItem::LuGraphicsSimpleTextItem(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuGraphicsItem(parent, scene)
{
}

void LuGraphicsSimpleTextItem::setText(const LuString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setRect(m_font.boundingRect(m_text));
    // setRect repaints only when the measured size changed; the text changed regardless.
    update();
}

void LuGraphicsSimpleTextItem::setPointSize(int size)
{
    m_font.setPointSize(size);
    setRect(m_font.boundingRect(m_text));
}

void LuGraphicsSimpleTextItem::setColor(const LuColor& color)
{
    // Colour does not enter the measurement, so the rectangle stays and a repaint is enough.
    m_font.setColor(color);
    update();
}

void LuGraphicsSimpleTextItem::paint(LuPainter* painter)
{
    painter->drawText(rect(), m_text, m_font);
}
