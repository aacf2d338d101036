#include "gui/text/LuCharFormat.h"

#include "gui/scene/LuPainter.h"

#include <cmath>

LU_DEFINE_CLASS(LuCharFormat, LuRttiObject, "CFMT")

LuCharFormat::~LuCharFormat() = default;

LuPointF LuCharFormat::measure(const LuString& text) const
{
    return measure(text.constData(), text.length());
}

LuPointF LuCharFormat::measure(const wchar_t* units, int count) const
{
    if (!units || count <= 0)
        return LuPointF();
    return m_font.exactBoundingRect(units, count).size();
}

LuPointF LuCharFormat::measure(wchar_t unit) const
{
    return measure(&unit, 1);
}

void LuCharFormat::draw(const LuString& text, const LuRectF& rect, LuPainter* painter) const
{
    if (!painter || rect.isEmpty())
        return;
    // A box of exactly the measured width can wrap the last glyph: draw in whole pixels and
    // one more, the caret and hit tests keep the exact measure.
    painter->drawText(LuRectF(rect.x, rect.y, std::ceil(rect.width) + 1, std::ceil(rect.height)), text, m_font);
}

void LuCharFormat::draw(const wchar_t* units, int count, const LuPointF& at, LuPainter* painter) const
{
    if (!units || count <= 0)
        return;
    const LuString text = LuString::fromUtf16(units, count);
    draw(text, LuRectF(at, measure(text)), painter);
}

void LuCharFormat::draw(wchar_t unit, const LuPointF& at, LuPainter* painter) const
{
    draw(&unit, 1, at, painter);
}

void LuCharFormat::unitInserted(int) {}

void LuCharFormat::unitRemoved(int) {}
