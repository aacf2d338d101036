#pragma once

#include "gui/core/LuRttiObject.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRectF.h"

class LuPainter;

// How a run of text looks: its font. Measures are GDI+'s exact ones for the face the painter
// draws with (the sans-serif fallback included), with trailing blanks counted.
class LuCharFormat : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    LuCharFormat() = default;
    ~LuCharFormat() override;

    const LuFont& font() const { return m_font; }
    void setFont(const LuFont& font) { m_font = font; }

    // Width and height of the text's bounding box.
    virtual LuPointF measure(const LuString& text) const;
    virtual LuPointF measure(const wchar_t* units, int count) const;
    virtual LuPointF measure(wchar_t unit) const;
    // Nothing for an empty rectangle.
    virtual void draw(const LuString& text, const LuRectF& rect, LuPainter* painter) const;
    virtual void draw(const wchar_t* units, int count, const LuPointF& at, LuPainter* painter) const;
    virtual void draw(wchar_t unit, const LuPointF& at, LuPainter* painter) const;
    // A unit entered or left this format's run.
    virtual void unitInserted(int position);
    virtual void unitRemoved(int position);

private:
    LuFont m_font;
};
