#pragma once

#include "gui/scene/LuGdiplus.h"

class LuFont;

// The GDI+ objects a text is drawn or measured with: family, font and string format, made from
// a LuFont and deleted together. A family or font GDI+ cannot make falls back to the generic
// sans-serif family, so measuring and drawing use the same face.
class LuGdiplusFont {
public:
    explicit LuGdiplusFont(const LuFont& font);
    ~LuGdiplusFont();

    LuGdiplusFont(const LuGdiplusFont&) = delete;
    LuGdiplusFont& operator=(const LuGdiplusFont&) = delete;

    bool isValid() const { return m_font && m_format; }
    Gdiplus::GpFont* font() const { return m_font; }
    Gdiplus::GpStringFormat* format() const { return m_format; }

    // Whether the family exists and yields a font of the given size and style.
    static bool canCreate(const LuFont& font);

private:
    Gdiplus::GpFontFamily* m_family = nullptr;
    Gdiplus::GpFont* m_font = nullptr;
    Gdiplus::GpStringFormat* m_format = nullptr;
};
