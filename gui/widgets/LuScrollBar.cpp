/*
 * Holds a value in a range and keeps two things in step with it: the thumb's place on the track
 * and, inside a scroll area, the content's place. Changes of value come through setValue or the
 * stepping methods, which then call placeThumb() and informArea(); both work from fraction().
 * Dragging runs the other way: dragThumb turns mouse movement into an amount of value and passes
 * it to scrollBy(), so the thumb is moved by the value and not directly by the mouse.
 */
#include "gui/widgets/LuScrollBar.h"

#include "gui/core/LuSceneDragEvent.h"
#include "gui/resource/LuImage.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuScrollArea.h"
#include "gui/widgets/LuScrollBarEventHandler.h"

#include <algorithm>
#include <cmath>

LU_DEFINE_CLASS(LuScrollBar, LuWidgetItem, "SLBR")

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// The thumb follows the mouse by the share of the travel the mouse moved.
void dragThumb(LuGraphicsItem* thumb, LuEvent* event)
{
    auto* bar = objectCast<LuScrollBar>(thumb->parentItem());
    if (!bar)
        return;
    // The cast relies on this callback being registered for LuDragMoveEvent alone.
    const auto* move = static_cast<LuDragMoveEvent*>(event);
    const bool vertical = bar->orientation() == LuScrollBar::Vertical;
    const double d = vertical ? move->delta.y : move->delta.x;
    const double length = vertical ? bar->height() : bar->width();
    const double travel = bar->travel();
    double amount = 0;
    // With a travel of 150 and a range of 0 to 1, a move of 30 changes the value by 0.2. The
    // length checks also prevent a division by zero.
    if (d != 0 && length > LuScrollBar::kEpsilon && travel > LuScrollBar::kEpsilon)
        amount = d / travel * (bar->maximum() - bar->minimum());
    bar->scrollBy(amount);
    event->accept();
}

} // namespace

LuScrollBar::LuScrollBar(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuWidgetItem(parent, scene)
{
    setObjectName(text(L"scrollbar"));
    // Null when the parent is not a scroll area; the bar then only shows its value.
    m_area = objectCast<LuScrollArea>(parent);

    const LuImage track(text(L"lugui:scroll_bk.png"));
    if (LuGraphicsFrameItem* frame = background()) {
        frame->setImage(StateNormal, track);
        frame->setMargins(LuMargins(0, 3, 0, 3));
    }
    setWidth(track.size().x);

    m_thumb = new LuPushButton(this);
    if (m_thumb) {
        m_thumb->setObjectName(text(L"thumb"));
        m_thumb->setFlag(ItemIsMovable);
        m_thumb->setStateImage(StateNormal, text(L"lugui:slider_normal.png"));
        m_thumb->setStateImage(StateHover, text(L"lugui:slider_hover.png"));
        m_thumb->setStateImage(StateFocus, text(L"lugui:edit_focus.png"));
        m_thumb->setStateImage(StatePressed, text(L"lugui:slider_pressdown.png"));
        m_thumb->setStateImage(StateDisabled, text(L"lugui:edit_disable.png"));
        if (LuGraphicsFrameItem* frame = m_thumb->background())
            frame->setMargins(LuMargins(0, 6, 0, 6));
        m_thumb->setNormalImage(text(L"lugui:slider_normal.png"));
        m_thumb->setFocusProxy(this);
        if (LuItemEventHandler* handler = m_thumb->eventHandler())
            handler->addEventCallback(LuDragMoveEvent::staticClassRecord(), &dragThumb);
    }

    setEventHandler(new LuScrollBarEventHandler(this, background()));
    // The orientation gives the thumb its length, on which the travel depends, so it is set before
    // the value places the thumb.
    setOrientation(Vertical);
    setValue(0);
}

LuScrollBar::~LuScrollBar() = default;

void LuScrollBar::setValue(double value)
{
    m_value = value;
    placeThumb();
    informArea();
}

void LuScrollBar::setRange(double minimum, double maximum)
{
    // Not-a-number is tested on its own because the comparison with it is false and would let it
    // through. Equal ends are accepted; fraction() then gives 0.
    if (std::isnan(minimum) || std::isnan(maximum) || minimum > maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    placeThumb();
    informArea();
}

// The step is only stored here; stepBack and stepForward take their amount from the caller.
void LuScrollBar::setStep(double step)
{
    if (std::isfinite(step))
        m_step = step;
}

void LuScrollBar::setOrientation(int32_t orientation)
{
    if (orientation != Horizontal && orientation != Vertical)
        return;
    m_orientation = orientation;
    if (!m_thumb)
        return;
    // Drops the centring of the previous orientation, which would otherwise hold the thumb along
    // the direction it now has to move in.
    m_thumb->resetAnchors();
    // The track is as thick across as its picture is wide, whichever way it runs; so is the
    // thumb, so that a horizontal bar is not zero high with a thumb standing across it.
    const double trackThickness = LuImage(text(L"lugui:scroll_bk.png")).size().x;
    const double thumbThickness = LuImage(text(L"lugui:slider_normal.png")).size().x;
    if (orientation == Vertical) {
        if (trackThickness > 0)
            setWidth(trackThickness);
        if (thumbThickness > 0)
            m_thumb->setWidth(thumbThickness);
        m_thumb->setHeight(kThumbLength);
        m_thumb->anchors()->setHorizontalCenter(LuAnchorLine(this, LuAnchorLine::HCenter));
    } else {
        if (trackThickness > 0)
            setHeight(trackThickness);
        if (thumbThickness > 0)
            m_thumb->setHeight(thumbThickness);
        m_thumb->setWidth(kThumbLength);
        m_thumb->anchors()->setVerticalCenter(LuAnchorLine(this, LuAnchorLine::VCenter));
    }
    // Size and direction of the thumb have changed, so its place along the bar is worked out
    // again.
    placeThumb();
}

// Does nothing at or below the minimum. The result is held to both ends: a value of 1.5 set beyond
// a maximum of 1 goes to 1 on a step of 0.1, and a negative amount cannot pass the maximum.
void LuScrollBar::stepBack(double amount)
{
    if (!(m_value > m_minimum))
        return;
    m_value = std::max(std::min(m_value - amount, m_maximum), m_minimum);
    placeThumb();
    informArea();
}

// The mirror of stepBack: from 0.95, a step of 0.1 stops at a maximum of 1.
void LuScrollBar::stepForward(double amount)
{
    if (!(m_value < m_maximum))
        return;
    m_value = std::max(std::min(m_value + amount, m_maximum), m_minimum);
    placeThumb();
    informArea();
}

void LuScrollBar::scrollBy(double amount)
{
    if (amount > 0)
        stepForward(amount);
    else
        stepBack(-amount);
}

// Bar length less thumb and margins: 200 with a thumb of 50 and no margins gives 150. A bar
// shorter than its thumb gives a negative result, which dragThumb treats as no travel.
double LuScrollBar::travel() const
{
    if (!m_thumb)
        return 0;
    LuAnchors* anchors = m_thumb->anchors();
    if (m_orientation == Vertical)
        return height() - m_thumb->height() - anchors->topMargin() - anchors->bottomMargin();
    return width() - m_thumb->width() - anchors->leftMargin() - anchors->rightMargin();
}

// In a range of 10 to 30 a value of 15 gives 0.25. It goes below 0 or above 1 when setValue or
// setRange leaves the value outside the range.
double LuScrollBar::fraction() const
{
    const double range = m_maximum - m_minimum;
    return range >= kEpsilon ? (m_value - m_minimum) / range : 0.0;
}

// Sets only the coordinate along the bar; the centre anchor from setOrientation holds the other.
// With a travel of 150, no margins and a fraction of 0.5 the thumb sits at 75.
void LuScrollBar::placeThumb()
{
    if (!m_thumb)
        return;
    LuAnchors* anchors = m_thumb->anchors();
    if (m_orientation == Vertical)
        m_thumb->setY(anchors->topMargin() + travel() * fraction());
    else
        m_thumb->setX(anchors->leftMargin() + travel() * fraction());
}

// An empty range leaves the content where it is, since it names no place to scroll to.
void LuScrollBar::informArea()
{
    // Only while the area is still the bar's parent: a bar moved elsewhere may outlive it.
    if (!m_area || parentItem() != m_area || m_maximum - m_minimum < kEpsilon)
        return;
    m_area->scrollContentTo(fraction(), m_orientation);
}

LuVariant LuScrollBar::itemChange(int change, const LuVariant& value)
{
    // A bar stretched by its anchors keeps its thumb at the value's place.
    if (change == ItemGeometryChange)
        placeThumb();
    return LuWidgetItem::itemChange(change, value);
}
