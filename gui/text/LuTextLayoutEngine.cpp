/*
 * Turns a document into geometry: run rectangles, the caret line, the selection rectangle and the
 * index under a point. Widths come from the runs' character formats, measured afresh on each call.
 * layoutRuns and caretLineAt advance through the runs by the same rule, and the two must stay in
 * step or the caret would leave the text. The caret line in turn is the basis of the selection
 * rectangle.
 */
#include "gui/text/LuTextLayoutEngine.h"

#include "gui/scene/LuMath.h"
#include "gui/text/LuCharFormat.h"
#include "gui/text/LuTextDocument.h"

#include <algorithm>
#include <cmath>

LU_DEFINE_CLASS(LuTextLayoutEngine, LuRttiObject, "TLEE")

namespace {

LuPointF measureRange(const LuTextDocument& document, int run, int from, int to)
{
    const LuCharFormat* format = document.runFormat(run);
    if (!format || to <= from)
        return LuPointF();
    return format->measure(document.mid(from, to - from));
}

bool isLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whole pixels, as the painter places lines.
LuPointF rounded(const LuPointF& p)
{
    return LuPointF(roundToInt(p.x), roundToInt(p.y));
}

} // namespace

LuTextLayoutEngine::~LuTextLayoutEngine() = default;

void LuTextLayoutEngine::clearCachedState(uint32_t mask)
{
    m_cachedState &= ~mask;
}

bool LuTextLayoutEngine::isCached() const
{
    return false;
}

bool LuTextLayoutEngine::isDirty() const
{
    return false;
}

// Appends to three parallel vectors, one entry for each run that has a format. An empty document
// answers true with nothing appended.
bool LuTextLayoutEngine::layoutRuns(const LuTextDocument& document, const LuRectF& rect, std::vector<LuRectF>& rects,
                                    std::vector<LuCharFormat*>& formats, std::vector<LuString>& texts) const
{
    if (document.length() == 0)
        return true;
    double x = rect.x;
    double y = rect.y;
    bool placed = false;
    for (int run = 0; run < document.runCount(); ++run) {
        const LuString text = document.mid(document.runStart(run), document.runEnd(run) - document.runStart(run));
        LuCharFormat* format = document.runFormat(run);
        if (!format)
            continue;
        const LuPointF size = format->measure(text);
        rects.push_back(LuRectF(x, y, size.x, size.y));
        formats.push_back(format);
        texts.push_back(text);
        placed = true;
        x += size.x;
        // Runs are not broken; the one that crosses the width is placed whole and the next starts
        // below. From x 0 with width 100, runs of 60, 50 and 20 begin at 0, 60 and, one line down,
        // 0.
        if (x > rect.width) {
            y += size.y;
            x = rect.x;
        }
    }
    return placed;
}

bool LuTextLayoutEngine::caretLine(const LuTextDocument& document, const LuRectF& rect, LuPointF& top,
                                   LuPointF& bottom) const
{
    return caretLineAt(document, rect, document.cursor(), top, bottom);
}

bool LuTextLayoutEngine::caretLineAt(const LuTextDocument& document, const LuRectF& rect,
                                     const LuTextCursor& cursor, LuPointF& top, LuPointF& bottom) const
{
    top = rounded(LuPointF(rect.x, rect.y));
    bottom = rounded(LuPointF(rect.x, rect.y + rect.height));
    // The cursor is not adjusted when text is removed, so it can lie past the end.
    const int c = std::min(cursor.position(), document.length());
    // In front of the first unit there is no text to measure, so the caret stands one pixel inside
    // the rectangle and takes its full height.
    if (document.length() == 0 || c <= 0) {
        top.x += 1;
        bottom.x += 1;
        return true;
    }
    double x = rect.x;
    double y = rect.y;
    for (int run = 0; run < document.runCount(); ++run) {
        const int start = document.runStart(run);
        const int end = document.runEnd(run);
        // At a boundary between runs the caret belongs to the end of the earlier run and takes
        // that run's height.
        const bool reached = c <= end;
        const LuPointF size = measureRange(document, run, start, reached ? c : end);
        const double next = x + size.x;
        if (reached) {
            top = LuPointF(next, y);
            bottom = LuPointF(next, y + size.y);
            break;
        }
        x = next;
        if (next > rect.width) {
            y += size.y;
            x = rect.x;
        }
    }
    // Pulls the caret back from the measured edge, one pixel more at the end of the text: for a
    // prefix 40 wide from x 0 it stands at 38, or at 37 when that prefix is the whole text.
    const double shift = c == document.length() ? 3 : 2;
    top.x -= shift;
    bottom.x -= shift;
    return true;
}

bool LuTextLayoutEngine::selectionRects(const LuTextDocument& document, const LuRectF& rect,
                                        std::vector<LuRectF>& rects) const
{
    if (document.cursor().position() == document.anchor().position())
        return false;
    LuPointF cursorTop, cursorBottom, anchorTop, anchorBottom;
    caretLineAt(document, rect, document.cursor(), cursorTop, cursorBottom);
    caretLineAt(document, rect, document.anchor(), anchorTop, anchorBottom);
    const bool cursorRight = cursorTop.x >= anchorTop.x;
    const double left = std::min(cursorTop.x, anchorTop.x);
    const double right = std::max(cursorTop.x, anchorTop.x);
    // The right-hand caret gives the height. This matters for a selection from index 0, where the
    // caret spans the whole rectangle instead of the measured text.
    const LuPointF& top = cursorRight ? cursorTop : anchorTop;
    const LuPointF& bottom = cursorRight ? cursorBottom : anchorBottom;
    // Adding 1 covers the pixels under both carets: carets at 10 and 37 give a width of 28.
    rects.push_back(LuRectF(left, top.y, right - left + 1, bottom.y - top.y + 1));
    return true;
}

int LuTextLayoutEngine::hitTest(const LuTextDocument& document, const LuPointF& origin, double x) const
{
    for (int run = 0; run < document.runCount(); ++run) {
        const int start = document.runStart(run);
        const int end = document.runEnd(run);
        // The first character j whose text up to and including it reaches x. Prefix widths
        // grow with the prefix, so a binary search finds the same j as a walk from the start
        // with a logarithmic number of measures; j is never the second half of a pair.
        auto reaches = [&](int j) {
            // Measures a pair through its second half, so both halves get the same width and the
            // search settles on the first.
            int through = j + 1;
            if (through < end && isLowSurrogate(document.at(through)))
                ++through;
            // The test is the character's right edge less one pixel. With origin 0 and prefix
            // widths 10, 20 and 30, x 15 fails at 9 and passes at 19, which gives index 1.
            return origin.x + 1 + measureRange(document, run, start, through).x - 2 >= x;
        };
        // Skips empty runs and runs that end before x. It also guarantees that the last unit
        // passes the test, which the search below relies on.
        if (start >= end || !reaches(end - 1))
            continue;
        // At each step high passes the test and the units before low fail it, so the two meet at
        // the first unit that passes.
        int low = start;
        int high = end - 1;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (reaches(mid))
                high = mid;
            else
                low = mid + 1;
        }
        if (low > start && isLowSurrogate(document.at(low)))
            --low;
        return low;
    }
    // A point beyond the text, or an empty document, gives the position after the last unit.
    return document.length();
}

bool LuTextLayoutEngine::boundingRect(const LuTextDocument& document, const LuRectF& rect, LuRectF& bounds) const
{
    std::vector<LuRectF> rects;
    std::vector<LuCharFormat*> formats;
    std::vector<LuString> texts;
    // Starts from the engine's own rectangle rather than the argument, so bounds covers at least
    // that and is set even when the answer is false.
    bounds = m_rect;
    if (!layoutRuns(document, rect, rects, formats, texts))
        return false;
    for (const LuRectF& r : rects)
        bounds = bounds.united(r);
    return !rects.empty();
}
