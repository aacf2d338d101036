#include "gui/scene/LuFont.h"

#include "gui/scene/LuGdiplusFont.h"
#include "gui/scene/LuRenderSettings.h"

#include <cmath>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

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
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return LuRectF();
    LuRectF result;
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) == Ok) {
        LuRenderSettings::instance().apply(graphics);
        LuGdiplusFont native(*this);
        RectF layout(0, 0, 0, 0);
        RectF box(0, 0, 0, 0);
        if (native.isValid()
            && GdipMeasureString(graphics, text.constData(), text.length(), native.font(), &layout,
                                 native.format(), &box, nullptr, nullptr)
                == Ok)
            // Whole pixels: a layout box of exactly the measured width can wrap the last glyph
            // (seen under Wine), and items sized from it sit on the pixel grid anyway.
            result = LuRectF(box.X, box.Y, std::ceil(box.Width), std::ceil(box.Height));
        GdipDeleteGraphics(graphics);
    }
    DeleteDC(dc);
    return result;
}
