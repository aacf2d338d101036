/*
 * Blinks one shared caret by pairing a timer with the target's repaints. tick() arms m_period and
 * asks a visible target to repaint; the paintCaret() that follows draws the caret or leaves it
 * out, then flips m_hidden and zeroes m_period. Each arming thus buys a single blink phase, and a
 * repaint between ticks does not advance the blink.
 */
#include "gui/text/LuInputFocusPainter.h"

#include "gui/core/LuSharedInstance.h"
#include "gui/core/LuTimer.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuMath.h"
#include "gui/scene/LuPainter.h"

#include <atomic>

LU_DEFINE_CLASS(LuInputFocusPainter, LuRttiObject, "IFPR")

namespace {

std::atomic<LuInputFocusPainter*> s_instance{nullptr};

} // namespace

LuInputFocusPainter::LuInputFocusPainter() : m_timer(new LuTimer())
{
    if (m_timer)
        m_timer->timeout.connect(this, &LuInputFocusPainter::tick);
}

LuInputFocusPainter::~LuInputFocusPainter() = default;

LuInputFocusPainter& LuInputFocusPainter::instance()
{
    return luSharedInstance(s_instance, [] { return new LuInputFocusPainter; });
}

LuGraphicsItem* LuInputFocusPainter::target() const
{
    return m_target.as<LuGraphicsItem>();
}

bool LuInputFocusPainter::isBlinking() const
{
    return m_timer && m_timer->isActive();
}

void LuInputFocusPainter::start(LuGraphicsItem* widget)
{
    m_hidden = false;
    m_target = widget;
    if (m_timer && !m_timer->isActive()) {
        m_period = Period;
        m_timer->start(Period);
    }
}

void LuInputFocusPainter::stop()
{
    if (isBlinking())
        m_timer->stop();
    // Asked for before the target is forgotten, so the widget can repaint without the caret.
    if (LuGraphicsItem* widget = target())
        widget->update();
    m_target.reset();
}

// Off keeps the target, so a later restart(true) goes on with the same widget.
void LuInputFocusPainter::restart(bool on)
{
    if (!on) {
        m_hidden = true;
        m_period = 0;
        if (isBlinking())
            m_timer->stop();
        return;
    }
    // A phase already waiting to be painted is left alone; otherwise the timer starts over with a
    // full period and a shown caret.
    if (m_period == Period)
        return;
    m_period = Period;
    m_hidden = false;
    if (m_timer) {
        m_timer->stop();
        m_timer->start(Period);
    }
}

void LuInputFocusPainter::tick()
{
    LuGraphicsItem* widget = target();
    if (widget && widget->isVisible())
        widget->update();
    m_period = Period;
}

bool LuInputFocusPainter::paintCaret(LuPainter* painter, LuGraphicsItem* item, const LuPointF& top,
                                     const LuPointF& bottom, const LuColor& color)
{
    LuGraphicsItem* widget = target();
    // The item must be the target's child or have no parent; other items leave the blink state
    // untouched.
    if (!item || (item->parentItem() && item->parentItem() != widget) || !widget || m_period != Period)
        return true;
    if (!m_hidden && widget->isVisible() && painter)
        painter->drawLine(LuPoint(roundToInt(top.x), roundToInt(top.y)),
                          LuPoint(roundToInt(bottom.x), roundToInt(bottom.y)), color);
    m_period = 0;
    m_hidden = !m_hidden;
    return true;
}
