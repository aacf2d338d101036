/*
 * Turns a LuFont into the GDI+ objects that text calls need. The constructor tries the named
 * family first and then the generic sans-serif one with the same size and style, whereas canCreate
 * tests the named family alone. If even the fallback fails, the handles stay null and isValid
 * tells.
 */
#include "gui/scene/LuGdiplusFont.h"

#include "gui/scene/LuFont.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

GpFont* createFont(GpFontFamily* family, const LuFont& font)
{
    GpFont* result = nullptr;
    if (!family || GdipCreateFont(family, float(font.pointSize()), font.style(), UnitPixel, &result) != Ok)
        return nullptr;
    return result;
}

GpFontFamily* familyByName(const LuFont& font)
{
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(font.family().constData(), nullptr, &family) != Ok)
        return nullptr;
    return family;
}

GpFontFamily* sansSerif()
{
    GpFontFamily* family = nullptr;
    if (GdipGetGenericFontFamilySansSerif(&family) != Ok)
        return nullptr;
    return family;
}

} // namespace

LuGdiplusFont::LuGdiplusFont(const LuFont& font)
{
    m_family = familyByName(font);
    m_font = createFont(m_family, font);
    // Reached for an unknown family and also for a known one that cannot give this size or style.
    // In the second case the family handle exists and must be freed before it is overwritten.
    if (!m_font) {
        if (m_family)
            GdipDeleteFontFamily(m_family);
        m_family = sansSerif();
        m_font = createFont(m_family, font);
    }

    // The generic format belongs to GDI+, so the flag below goes on a clone that the destructor
    // can delete.
    GpStringFormat* generic = nullptr;
    if (GdipStringFormatGetGenericDefault(&generic) != Ok
        || GdipCloneStringFormat(generic, &m_format) != Ok) {
        m_format = nullptr;
        return;
    }
    INT flags = 0;
    GdipGetStringFormatFlags(m_format, &flags);
    // Without this flag GDI+ leaves trailing spaces out of the measured width, and a caret after a
    // typed space would not move.
    GdipSetStringFormatFlags(m_format, flags | StringFormatFlagsMeasureTrailingSpaces);
}

LuGdiplusFont::~LuGdiplusFont()
{
    if (m_format)
        GdipDeleteStringFormat(m_format);
    if (m_font)
        GdipDeleteFont(m_font);
    if (m_family)
        GdipDeleteFontFamily(m_family);
}

bool LuGdiplusFont::canCreate(const LuFont& font)
{
    GpFontFamily* family = familyByName(font);
    if (!family)
        return false;
    GpFont* created = createFont(family, font);
    if (created)
        GdipDeleteFont(created);
    GdipDeleteFontFamily(family);
    return created != nullptr;
}
