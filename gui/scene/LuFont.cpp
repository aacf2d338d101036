#include "gui/scene/LuFont.h"

#include "gui/scene/LuGdiplusFont.h"
#include "gui/scene/LuTextMeasurer.h"

#include <cmath>

LuFont::LuFont(DefaultTag) : m_family(LuString::fromUtf16(L"SimSun")) {}

LuFont::LuFont() : LuFont(defaultFont()) {}

LuFont::LuFont(const LuString& family) : LuFont(defaultFont())
{
    m_family = family;
}

LuFont& LuFont::mutableDefault()
{
    static LuFont font{DefaultTag()};
    return font;
}

const LuFont& LuFont::defaultFont()
{
    return mutableDefault();
}

void LuFont::setDefaultFamily(const LuString& family)
{
    mutableDefault().m_family = family;
}

void LuFont::setDefaultPointSize(double size)
{
    mutableDefault().m_pointSize = size;
}

bool LuFont::familyExists() const
{
    return LuGdiplusFont::canCreate(*this);
}

LuRectF LuFont::boundingRect(const LuString& text) const
{
    const LuRectF box = exactBoundingRect(text.constData(), text.length());
    // Whole pixels: a layout box of exactly the measured width can wrap the last glyph (seen
    // under Wine), and items sized from it sit on the pixel grid anyway.
    return LuRectF(box.x, box.y, std::ceil(box.width), std::ceil(box.height));
}

LuRectF LuFont::exactBoundingRect(const wchar_t* units, int count) const
{
    return LuTextMeasurer::exactBoundingRect(*this, units, count);
}
