/*
 * Shows a value as the width of a chunk inside a framed bar. Changes of the value, maximum, chunk
 * image, chunk margins or geometry all end in updateChunk, which works the width out afresh from
 * the current rectangle. The value is kept between the minimum and the maximum.
 */
#include "gui/widgets/LuProgressBar.h"

#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuRect.h"

#include <cmath>

LU_DEFINE_CLASS(LuProgressBar, LuWidgetItem, "PSBR")

namespace {

// Indexes into m_chunkMargins.
enum { Left, Top, Right, Bottom };

} // namespace

LuProgressBar::LuProgressBar(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuWidgetItem(parent, scene)
{
    setObjectName(LuString::fromUtf16(L"progressBar"));
    setValue(0);
    resize(120, 22);
    if (LuGraphicsFrameItem* frame = background()) {
        frame->setMargins(LuMargins(3, 3, 3, 3));
        frame->setImageName(StateNormal, LuString::fromUtf16(L"lugui:edit_normal.png"));
        frame->setImageName(StateHover, LuString::fromUtf16(L"lugui:edit_hover.png"));
        frame->setImageName(StateFocus, LuString::fromUtf16(L"lugui:edit_focus.png"));
        frame->setImageName(StatePressed, LuString::fromUtf16(L"lugui:edit_pressdown.png"));
        frame->setImageName(StateDisabled, LuString::fromUtf16(L"lugui:edit_disable.png"));
    }
    m_chunk = new LuGraphicsMarginsPixmapItem(this);
    if (m_chunk)
        m_chunk->setObjectName(LuString::fromUtf16(L"rect"));
    // The chunk exists only now, after the value and size were set, so its first width is worked
    // out here.
    updateChunk();
}

LuProgressBar::~LuProgressBar() = default;

void LuProgressBar::setValue(double value)
{
    // NaN fails every comparison and would pass through the clamp below unchanged. Infinite values
    // need no test, as they end up at a bound.
    if (std::isnan(value))
        return;
    m_value = std::max(std::min(value, m_maximum), m_minimum);
    updateChunk();
}

void LuProgressBar::setMaximum(double maximum)
{
    if (!std::isfinite(maximum) || maximum < m_minimum)
        return;
    m_maximum = maximum;
    // Clamps the present value again and redraws: lowering the maximum to 50 turns a value of 80
    // into 50.
    setValue(m_value);
}

void LuProgressBar::setChunkImage(const LuString& name)
{
    if (!m_chunk)
        return;
    m_chunk->setImageName(name);
    m_chunk->setMargins(LuMargins(1, 0, 10, 0));
    // The picture's own width says nothing about the progress.
    updateChunk();
}

void LuProgressBar::setChunkMargins(int left, int top, int right, int bottom)
{
    m_chunkMargins[Left] = left;
    m_chunkMargins[Top] = top;
    m_chunkMargins[Right] = right;
    m_chunkMargins[Bottom] = bottom;
    updateChunk();
}

LuVariant LuProgressBar::itemChange(int change, const LuVariant& value)
{
    if (change == ItemGeometryChange)
        updateChunk();
    return LuWidgetItem::itemChange(change, value);
}

void LuProgressBar::updateChunk()
{
    // Keeps the division below away from a zero or tiny maximum; the negated test also catches
    // NaN.
    if (!m_chunk || !(m_maximum > 1e-6))
        return;
    const LuRect bar = rect().toRect();
    const int start = bar.left + m_chunkMargins[Left];
    const int end = bar.right - m_chunkMargins[Right];
    if (end - start < 0 || (bar.bottom - m_chunkMargins[Bottom]) - (bar.top + m_chunkMargins[Top]) < 0)
        return;
    if (m_mode != ProportionalFill)
        return;
    // Both ends are inclusive, hence the 1. A bar from 0 to 119 with side margins of 2 runs from 2
    // to 117, so travel is 116; a value of 33 out of 100 gives 38.28, cut to 38 whole pixels.
    const int travel = end - start + 1;
    m_chunk->setWidth(std::trunc(travel * m_value / m_maximum));
}
