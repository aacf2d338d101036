#pragma once

#include "base/LuString.h"
#include "gui/core/LuRttiObject.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRectF.h"

#include <cstdint>
#include <vector>

class LuCharFormat;
class LuTextCursor;
class LuTextDocument;

// Answers where a document's text, caret and selection go inside a rectangle and which
// character lies under an x coordinate. Keeps no layout: every answer measures again.
class LuTextLayoutEngine : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    LuTextLayoutEngine() = default;
    ~LuTextLayoutEngine() override;

    const LuRectF& rect() const { return m_rect; }
    void setRect(const LuRectF& rect) { m_rect = rect; }

    virtual void clearCachedState(uint32_t mask);
    // One rectangle from the cursor's caret to the anchor's; false without a selection.
    virtual bool selectionRects(const LuTextDocument& document, const LuRectF& rect,
                                std::vector<LuRectF>& rects) const;
    // The caret line of the document's cursor.
    virtual bool caretLine(const LuTextDocument& document, const LuRectF& rect, LuPointF& top,
                           LuPointF& bottom) const;
    // Runs left to right, a new line only once a line has grown past the rectangle's width.
    virtual bool layoutRuns(const LuTextDocument& document, const LuRectF& rect, std::vector<LuRectF>& rects,
                            std::vector<LuCharFormat*>& formats, std::vector<LuString>& texts) const;
    // The index of the character under x (the cursor goes before it), or the length.
    virtual int hitTest(const LuTextDocument& document, const LuPointF& origin, double x) const;
    virtual bool boundingRect(const LuTextDocument& document, const LuRectF& rect, LuRectF& bounds) const;
    virtual bool isCached() const;
    virtual bool isDirty() const;
    virtual bool caretLineAt(const LuTextDocument& document, const LuRectF& rect, const LuTextCursor& cursor,
                             LuPointF& top, LuPointF& bottom) const;

private:
    LuRectF m_rect;
    uint32_t m_cachedState = 0;
};
