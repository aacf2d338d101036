#pragma once

#include "gui/scene/LuColor.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuPointF.h"

#include <memory>

class LuTextDocument;
class LuTextLayoutEngine;

// The item that shows an edit field's text: its own document and layout engine, the text,
// the blinking caret and the selection, shifted left by the horizontal scroll offset.
class LuGraphicsEditText : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    explicit LuGraphicsEditText(LuGraphicsItem* parent = nullptr);
    ~LuGraphicsEditText() override;

    LuTextDocument* document() const { return m_document.get(); }
    LuTextLayoutEngine* layoutEngine() const { return m_layoutEngine.get(); }
    LuPointF scrollOffset() const { return m_scroll; }
    void setScrollX(double x);

    void paint(LuPainter* painter) override;

    static constexpr LuColor caretColor() { return LuColor(0, 0, 0, 255); }
    static constexpr LuColor selectionColor() { return LuColor(0, 0, 151, 64); }

private:
    std::unique_ptr<LuTextDocument> m_document;
    std::unique_ptr<LuTextLayoutEngine> m_layoutEngine;
    LuPointF m_scroll;
};
