/*
 * Paints the text, caret and selection of an edit field and keeps its horizontal scroll. paint()
 * asks the layout engine for runs, caret line and selection boxes, and shifts them all by the same
 * rounded offset. Each run passes through drawVisible(), which estimates the visible units from
 * the average width, corrects the estimate by measuring and draws only that slice.
 */
#include "gui/text/LuGraphicsEditText.h"

#include "gui/scene/LuMath.h"
#include "gui/scene/LuPainter.h"
#include "gui/text/LuCharFormat.h"
#include "gui/text/LuInputFocusPainter.h"
#include "gui/text/LuTextDocument.h"
#include "gui/text/LuTextLayoutEngine.h"

#include <algorithm>
#include <vector>

LU_DEFINE_CLASS(LuGraphicsEditText, LuGraphicsItem, "GETT")

namespace {

// Second half of a UTF-16 surrogate pair; a cut just before it would split one character.
bool isLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Draws the part of a run that reaches into [left, right]. A long line drawn whole costs time
// for every glyph, seen or not. The part is placed so that its glyphs land where the whole
// run puts them: a measured width is the glyphs' advances plus the same padding on both sides.
void drawVisible(const LuCharFormat& format, const LuString& text, const LuRectF& rect, double left, double right,
                 LuPainter* painter)
{
    const int length = text.length();
    const double em = format.font().pointSize();
    left -= 2 * em; // room for overhangs
    right += 2 * em;
    if (rect.x >= left && rect.x + rect.width <= right) {
        format.draw(text, rect, painter);
        return;
    }
    if (rect.x + rect.width < left || rect.x > right)
        return;
    if (length < 2) {
        format.draw(text, rect, painter);
        return;
    }
    const wchar_t* units = text.constData();
    // Two single widths carry the padding twice and the pair carries it once, so the difference is
    // one padding: widths of 10 and 16 give 4.
    const double padding = 2 * format.measure(L'x').x - format.measure(L"xx", 2).x;
    const double average = rect.width / length;
    // Where glyph `from` starts, measuring the shorter side of it (the advances add up).
    auto glyphsStart = [&](int from) {
        if (from == 0)
            return rect.x;
        if (from <= length / 2)
            return rect.x + format.measure(units, from).x - padding / 2;
        return rect.x + rect.width - format.measure(units + from, length - from).x + padding / 2;
    };

    // With rect.x = -1000, an average of 10 and left = -24, the guess is unit 97, less a margin of
    // 16; the loop then backs off by 64, 128 and so on while the slice still starts right of the
    // bound.
    int from = std::max(0, int((left - rect.x) / average) - 16);
    for (int step = 64; from > 0 && glyphsStart(from) > left; step *= 2)
        from = std::max(0, from - step);
    if (from > 0 && isLowSurrogate(units[from]))
        --from;
    const double start = glyphsStart(from);

    int to = std::min(length, from + int((right - start) / average) + 16);
    // Widens the slice until it passes the right bound or the text ends.
    for (int step = 64; to < length && start + format.measure(units + from, to - from).x - padding < right; step *= 2)
        to = std::min(length, to + step);
    if (to < length && isLowSurrogate(units[to]))
        ++to;
    const LuString part = text.mid(from, to - from);
    // The part's own box opens half a padding before its first glyph.
    const double x = from == 0 ? rect.x : start - padding / 2;
    format.draw(part, LuRectF(x, rect.y, format.measure(part).x, rect.height), painter);
}

} // namespace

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
    // Rounded once, so that text, caret and selection move together by whole pixels.
    const LuPointF s(roundToInt(m_scroll.x), roundToInt(m_scroll.y));

    std::vector<LuRectF> rects;
    std::vector<LuCharFormat*> formats;
    std::vector<LuString> texts;
    m_layoutEngine->layoutRuns(*m_document, r, rects, formats, texts);
    // The three lists are parallel: entry i of each describes one run.
    for (size_t i = 0; i < rects.size(); ++i)
        drawVisible(*formats[i], texts[i], rects[i].translated(s), r.x, r.x + r.width, painter);

    LuPointF top, bottom;
    if (m_layoutEngine->caretLine(*m_document, r, top, bottom))
        LuInputFocusPainter::instance().paintCaret(painter, this, top + s, bottom + s, caretColor());

    std::vector<LuRectF> selection;
    m_layoutEngine->selectionRects(*m_document, r, selection);
    // Filled over the text, so the colour has to let the glyphs show through.
    for (const LuRectF& rect : selection)
        painter->fillRect(rect.translated(s), selectionColor());
}
