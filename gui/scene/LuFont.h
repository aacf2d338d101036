#pragma once

#include "base/LuString.h"
#include "gui/scene/LuColor.h"
#include "gui/scene/LuRectF.h"

// Font of a text item or widget: a GDI+ family name, style bits, an em size in pixels and the
// text colour. Fonts made without a value copy the process-wide default font.
class LuFont {
public:
    LuFont();
    explicit LuFont(const LuString& family);

    const LuString& family() const { return m_family; }
    void setFamily(const LuString& family) { m_family = family; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    double pointSize() const { return m_pointSize; }
    void setPointSize(double size) { m_pointSize = size; }
    const LuColor& color() const { return m_color; }
    void setColor(const LuColor& color) { m_color = color; }

    // The box the text occupies when drawn from (0, 0) without wrapping, grown to whole pixels.
    LuRectF boundingRect(const LuString& text) const;
    // The same box as GDI+ measures it, unrounded: what caret positions and hit tests need.
    LuRectF exactBoundingRect(const wchar_t* units, int count) const;
    // Whether GDI+ has the family and can make a font of this size and style from it.
    bool familyExists() const;

    static const LuFont& defaultFont();
    static void setDefaultFamily(const LuString& family);
    static void setDefaultPointSize(double size);

    friend bool operator==(const LuFont& a, const LuFont& b)
    {
        return a.m_family == b.m_family && a.m_style == b.m_style && a.m_pointSize == b.m_pointSize
            && a.m_color == b.m_color;
    }
    friend bool operator!=(const LuFont& a, const LuFont& b) { return !(a == b); }

private:
    struct DefaultTag {};
    explicit LuFont(DefaultTag);
    static LuFont& mutableDefault();

    LuString m_family;
    int m_style = 0;
    double m_pointSize = 14.0;
    LuColor m_color = LuColor(0, 0, 0, 255);
};
