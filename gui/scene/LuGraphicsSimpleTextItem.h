#pragma once

#include "gui/scene/LuFont.h"
#include "gui/scene/LuGraphicsItem.h"

// One line of text; the item takes the measured size of its text.
class LuGraphicsSimpleTextItem : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    explicit LuGraphicsSimpleTextItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);

    const LuString& text() const { return m_text; }
    void setText(const LuString& text);
    const LuFont& font() const { return m_font; }
    void setPointSize(int size);
    void setColor(const LuColor& color);
    void paint(LuPainter* painter) override;

private:
    LuString m_text;
    LuFont m_font;
};
