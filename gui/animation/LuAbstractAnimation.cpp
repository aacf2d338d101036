/*
 * Runs the state machine and clock arithmetic of an animation. start and stop go through setState,
 * which registers with LuAnimationTimer on entering Running and unregisters on leaving it. Each
 * timer tick then calls setCurrentTime, which splits the total time into loop and loop time,
 * passes the latter to updateCurrentTime and stops at the end. The target item link is kept on
 * both sides, so it is changed only through setTargetItem.
 */
#include "gui/animation/LuAbstractAnimation.h"

#include "gui/animation/LuAnimationTimer.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsItem.h"

#include <algorithm>

LU_DEFINE_ABSTRACT_CLASS(LuAbstractAnimation, LuRttiObject, "AANN")

LuAbstractAnimation::LuAbstractAnimation(LuObject* parent)
    : LuObject(parent)
{
}

LuAbstractAnimation::~LuAbstractAnimation()
{
    // Virtual calls made from here no longer reach subclass overrides, so a subclass gets no
    // detachedFromItem when it is destroyed while attached.
    setTargetItem(nullptr);
    if (m_registered)
        LuAnimationTimer::instance()->unregisterAnimation(this);
}

void LuAbstractAnimation::start(DeletionPolicy policy)
{
    if (m_state == Running)
        return;
    // Stored before setState, because a duration of 0 reaches its end inside that call and stops,
    // which already reads the flag.
    m_deleteWhenStopped = policy == DeleteWhenStopped;
    setState(Running);
}

void LuAbstractAnimation::stop()
{
    setState(Stopped);
}

int LuAbstractAnimation::totalDuration() const
{
    if (m_duration <= 0)
        return m_duration;
    if (m_loopCount < 0)
        return -1;
    return m_duration * m_loopCount;
}

void LuAbstractAnimation::setCurrentTime(int ms)
{
    const int total = totalDuration();
    ms = std::max(ms, 0);
    if (total != -1 && ms > total)
        ms = total;

    m_totalCurrentTime = ms;
    // With a duration of 250 and 2 loops, 300 gives loop 1 at time 50, while 500 gives loop 2,
    // which equals the count and becomes loop 1 at time 250.
    m_currentLoop = m_duration > 0 ? ms / m_duration : 0;
    if (m_currentLoop == m_loopCount) {
        // Exactly at the end: the last loop at its full length, not a new loop at time 0.
        m_currentTime = std::max(m_duration, 0);
        m_currentLoop = std::max(m_loopCount - 1, 0);
    } else {
        m_currentTime = m_duration > 0 ? ms % m_duration : ms;
    }

    updateCurrentTime(m_currentTime);
    if (m_totalCurrentTime == total)
        stop();
}

void LuAbstractAnimation::setTargetItem(LuGraphicsItem* item)
{
    if (item == m_targetItem)
        return;
    // Cleared before the item hears of it, so an item that detaches us in return finds
    // nothing left to do.
    if (LuGraphicsItem* previous = m_targetItem) {
        m_targetItem = nullptr;
        previous->removeAnimation(this);
        detachedFromItem(previous);
    }
    m_targetItem = item;
    if (!item)
        return;
    attachedToItem(item);
    item->addAnimation(this);
}

void LuAbstractAnimation::updateState(State, State)
{
}

void LuAbstractAnimation::attachedToItem(LuGraphicsItem*)
{
}

void LuAbstractAnimation::detachedFromItem(LuGraphicsItem*)
{
}

void LuAbstractAnimation::setState(State newState)
{
    if (m_state == newState || m_loopCount == 0)
        return;

    const State oldState = m_state;
    if (oldState == Stopped) {
        m_totalCurrentTime = 0;
        m_currentTime = 0;
    }
    m_state = newState;
    if (oldState == Running)
        LuAnimationTimer::instance()->unregisterAnimation(this);
    else if (newState == Running)
        LuAnimationTimer::instance()->registerAnimation(this);

    // updateState may destroy the animation.
    LuWeakRef self(this);
    updateState(newState, oldState);
    // If updateState changed the state again, the nested setState has done its own follow-up, and
    // continuing here would act on an outdated state.
    if (!self.get() || m_state != newState)
        return;

    if (newState == Stopped && m_deleteWhenStopped)
        deleteLater();
    else if (newState == Running && oldState == Stopped)
        setCurrentTime(m_totalCurrentTime); // applies the start value at once
}
