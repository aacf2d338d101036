/*
 * Drives the animations from two timers. Registered animations wait in m_waiting until
 * startStopTick moves them to m_running and starts the clock; tick then measures the time since
 * the last tick and advances each one. The vectors hold plain pointers, so an animation must
 * unregister before it dies. Advancing an animation may stop it and so change m_running in the
 * middle of the walk, which m_currentIndex allows for.
 */
#include "gui/animation/LuAnimationTimer.h"

#include "gui/animation/LuAbstractAnimation.h"

#include <algorithm>

LuAnimationTimer* LuAnimationTimer::instance()
{
    // Lives until process exit: animations may unregister from static destructors.
    static LuAnimationTimer* s_instance = new LuAnimationTimer();
    return s_instance;
}

LuAnimationTimer::LuAnimationTimer()
{
    m_tickTimer.timeout.connect(this, &LuAnimationTimer::tick);
    m_startStopTimer.timeout.connect(this, &LuAnimationTimer::startStopTick);
    m_tickTimer.start(0);
    m_startStopTimer.start(0);
}

LuAnimationTimer::~LuAnimationTimer() = default;

void LuAnimationTimer::registerAnimation(LuAbstractAnimation* animation)
{
    animation->setRegistered(true);
    m_waiting.push_back(animation);
    // Animations registered while this timer is pending share its one tick and do not push it
    // back.
    if (!m_startStopTimer.isActive())
        m_startStopTimer.start(m_interval);
}

void LuAnimationTimer::unregisterAnimation(LuAbstractAnimation* animation)
{
    if (!animation->isRegistered())
        return;
    auto running = std::find(m_running.begin(), m_running.end(), animation);
    if (running != m_running.end()) {
        // Keeps a tick's walk on the animation after the removed one.
        if (int(running - m_running.begin()) <= m_currentIndex)
            --m_currentIndex;
        // If B of A, B, C stops during its own update, the index drops from 1 to 0 and the loop's
        // increment lands on C. Outside a walk the index is -1 and stays untouched.
        m_running.erase(running);
        if (m_running.empty() && !m_startStopTimer.isActive())
            m_startStopTimer.start(m_interval);
    } else {
        m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), animation), m_waiting.end());
    }
    animation->setRegistered(false);
}

void LuAnimationTimer::startStopTick()
{
    m_startStopTimer.stop();
    m_running.insert(m_running.end(), m_waiting.begin(), m_waiting.end());
    m_waiting.clear();
    if (m_running.empty()) {
        m_tickTimer.stop();
        // Idle time must not count: the next start begins a fresh clock at 0, so the first tick
        // does not jump by the length of the pause.
        m_clock.invalidate();
        return;
    }
    if (!m_tickTimer.isActive())
        m_tickTimer.start(m_interval);
    if (!m_clock.isValid()) {
        m_lastTick = 0;
        m_clock.start();
    }
}

void LuAnimationTimer::tick()
{
    // Before the first animation runs the clock has not started: nothing to advance.
    if (m_clock.isValid()) {
        const int64_t now = m_clock.elapsed();
        const int64_t delta = now - m_lastTick;
        // Set before the animations run, so the time their updates take is part of the next delta.
        m_lastTick = now;
        if (delta != 0)
            advanceRunning(int(delta));
    }
    if (!m_tickTimer.isActive())
        m_tickTimer.start(m_interval);
}

void LuAnimationTimer::advanceRunning(int delta)
{
    for (m_currentIndex = 0; m_currentIndex < int(m_running.size()); ++m_currentIndex) {
        LuAbstractAnimation* animation = m_running[m_currentIndex];
        animation->setCurrentTime(animation->totalCurrentTime() + delta);
    }
    m_currentIndex = -1;
}
