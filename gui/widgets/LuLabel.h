#pragma once

#include "gui/widgets/LuWidgetItem.h"

class LuGraphicsSimpleTextItem;

// One line of text with a fixed margin around it, sized to the text. It takes no focus and
// no mouse button, so presses reach whatever lies below it.
class LuLabel : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    explicit LuLabel(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuLabel() override;

    // Owners set the font size and colour through it; owned through the item tree.
    LuGraphicsSimpleTextItem* textItem() const { return m_text; }
    LuString text() const;
    // Sets the text, then fits the label around it.
    void setText(const LuString& text);

    int leftMargin() const { return m_margins[0]; }
    int topMargin() const { return m_margins[1]; }
    int rightMargin() const { return m_margins[2]; }
    int bottomMargin() const { return m_margins[3]; }

private:
    void fitToText();

    LuGraphicsSimpleTextItem* m_text = nullptr;
    int32_t m_margins[4] = {2, 2, 2, 2};
};
