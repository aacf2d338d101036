#include "gui/text/LuGraphicsEditText.h"

#include "gui/scene/LuMath.h"
#include "gui/scene/LuPainter.h"
#include "gui/text/LuCharFormat.h"
#include "gui/text/LuInputFocusPainter.h"
#include "gui/text/LuTextDocument.h"
#include "gui/text/LuTextLayoutEngine.h"

#include <vector>

LU_DEFINE_CLASS(LuGraphicsEditText, LuGraphicsItem, "GETT")

LuGraphicsEditText::LuGraphicsEditText(LuGraphicsItem* parent)
    : LuGraphicsItem(parent), m_document(new LuTextDocument()), m_layoutEngine(new LuTextLayoutEngine())
{
    setObjectName(LuString::fromUtf16(L"graphicsEditText"));
    setFlag(ItemClipsToShape);
}

LuGraphicsEditText::~LuGraphicsEditText() = default;

void LuGraphicsEditText::setScrollX(double x)
{
    if (x == m_scroll.x)
        return;
    m_scroll.x = x;
    update();
}

void LuGraphicsEditText::paint(LuPainter* painter)
{
    if (!painter || !m_document || !m_layoutEngine)
        return;
    const LuRectF r = boundingRect();
    const LuPointF s(roundToInt(m_scroll.x), roundToInt(m_scroll.y));

    std::vector<LuRectF> rects;
    std::vector<LuCharFormat*> formats;
    std::vector<LuString> texts;
    m_layoutEngine->layoutRuns(*m_document, r, rects, formats, texts);
    for (size_t i = 0; i < rects.size(); ++i)
        formats[i]->draw(texts[i], rects[i].translated(s), painter);

    LuPointF top, bottom;
    if (m_layoutEngine->caretLine(*m_document, r, top, bottom))
        LuInputFocusPainter::instance().paintCaret(painter, this, top + s, bottom + s, caretColor());

    std::vector<LuRectF> selection;
    m_layoutEngine->selectionRects(*m_document, r, selection);
    for (const LuRectF& rect : selection)
        painter->fillRect(rect.translated(s), selectionColor());
}
