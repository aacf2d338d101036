#include "gui/scene/LuGraphicsMarginsPixmapItem.h"

#include "gui/scene/LuPainter.h"

LU_DEFINE_CLASS(LuGraphicsMarginsPixmapItem, LuGraphicsItem, "GMPP")

LuGraphicsMarginsPixmapItem::LuGraphicsMarginsPixmapItem(LuGraphicsItem* parent, LuGraphicsScene* scene)
    : LuGraphicsItem(parent, scene)
{
}

void LuGraphicsMarginsPixmapItem::setImage(const LuImage& image)
{
    m_image = image;
    const LuPoint size = image.size();
    resize(size.x, size.y);
    // resize repaints only when the size changes; a new picture of the same size must show too.
    update();
}

void LuGraphicsMarginsPixmapItem::setImageName(const LuString& name)
{
    setImage(LuImage(name));
}

void LuGraphicsMarginsPixmapItem::setMargins(const LuMargins& margins)
{
    m_margins = margins;
    update();
}

void LuGraphicsMarginsPixmapItem::setDrawCenter(bool on)
{
    if (m_drawCenter == on)
        return;
    m_drawCenter = on;
    update();
}

void LuGraphicsMarginsPixmapItem::centerRects(const LuRect& target, const LuPoint& imageSize,
                                              const LuMargins& m, LuRect* centerTarget, LuRect* centerSource)
{
    LuRect t(target.left + m.left, target.top + m.top, target.right - m.right, target.bottom - m.bottom);
    LuRect s(m.left, m.top, imageSize.x - m.right - 1, imageSize.y - m.bottom - 1);
    // Scaling samples beyond the source edge; keep it off the border pixels next to it.
    if (t.width() != s.width() && m.right > 0 && s.width() > 1)
        s.right -= 1;
    if (t.height() != s.height() && m.bottom > 0 && s.height() > 1)
        s.bottom -= 1;
    *centerTarget = t;
    *centerSource = s;
}

void LuGraphicsMarginsPixmapItem::paint(LuPainter* painter)
{
    const LuRectF r = rect();
    if (m_image.isNull() || r.width <= 0 || r.height <= 0)
        return;
    const LuPoint imageSize = m_image.size();
    const bool noMargins = m_margins == LuMargins();
    const LuRect target = r.toRect();
    if (noMargins || target.size() == imageSize) {
        painter->drawImage(roundToInt(r.x), roundToInt(r.y), roundToInt(r.width), roundToInt(r.height), m_image);
        return;
    }
    if (m_drawCenter) {
        LuRect centerTarget;
        LuRect centerSource;
        centerRects(target, imageSize, m_margins, &centerTarget, &centerSource);
        // Wine's GDI+ leaves the first column or row of a stretched part empty at some offsets,
        // which showed as a line through the buttons. The middle goes first, one pixel under
        // each side part that then covers the overlap.
        if (centerTarget.width() != centerSource.width()) {
            centerTarget.left -= m_margins.left > 0 ? 1 : 0;
            centerTarget.right += m_margins.right > 0 ? 1 : 0;
        }
        if (centerTarget.height() != centerSource.height()) {
            centerTarget.top -= m_margins.top > 0 ? 1 : 0;
            centerTarget.bottom += m_margins.bottom > 0 ? 1 : 0;
        }
        painter->drawImage(centerTarget, m_image, centerSource);
    }
    painter->drawBorderImage(target, m_image, m_margins);
}
