/*
 * Drives all frame items from a single timer by keeping a countdown in milliseconds for each.
 * recompute makes the smallest countdown the timer interval; tick subtracts that interval from the
 * entries, steps the items that ran out and recomputes. An item stays animated only by registering
 * again from its frame step.
 */
#include "gui/scene/LuFrameTimer.h"

#include "gui/core/LuTimer.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsFrameItem.h"

#include <vector>

LuFrameTimer& LuFrameTimer::instance()
{
    // Lives until process exit.
    static LuFrameTimer* timer = new LuFrameTimer();
    return *timer;
}

LuFrameTimer::LuFrameTimer() : m_timer(new LuTimer())
{
    if (m_timer)
        m_timer->timeout.connect(this, &LuFrameTimer::tick);
}

LuFrameTimer::~LuFrameTimer()
{
    delete m_timer;
}

void LuFrameTimer::registerItem(LuGraphicsFrameItem* item, int delayMs)
{
    if (!item)
        return;
    if (delayMs >= 1)
        m_remaining[item] = delayMs;
    else
        m_remaining.erase(item);
    // A delay at or above the running interval leaves the timer alone, and the next tick picks it
    // up. A removal passes 0, which is below any running interval, so it recomputes at once.
    if (delayMs < m_interval || m_interval == 0)
        recompute();
}

void LuFrameTimer::removeItem(LuGraphicsFrameItem* item)
{
    registerItem(item, 0);
}

bool LuFrameTimer::contains(const LuGraphicsFrameItem* item) const
{
    return m_remaining.count(const_cast<LuGraphicsFrameItem*>(item)) != 0;
}

int LuFrameTimer::remaining(const LuGraphicsFrameItem* item) const
{
    auto it = m_remaining.find(const_cast<LuGraphicsFrameItem*>(item));
    return it == m_remaining.end() ? 0 : it->second;
}

void LuFrameTimer::recompute()
{
    int shortest = INT_MAX;
    for (const auto& entry : m_remaining) {
        if (entry.second > 0 && entry.second < shortest)
            shortest = entry.second;
    }
    // Nothing to step: no timer instead of one that fires after 24 days.
    if (shortest == INT_MAX) {
        m_interval = 0;
        if (m_timer)
            m_timer->stop();
        return;
    }
    // An unchanged interval leaves the timer as it is instead of restarting it.
    if (shortest == m_interval)
        return;
    m_interval = shortest;
    if (m_timer)
        m_timer->start(shortest);
}

void LuFrameTimer::tick()
{
    // With countdowns of 30 and 100 the interval is 30: the tick turns them into 0 and 70 and
    // steps the first item. If that registers 40, recompute then picks 40.
    const int elapsed = m_interval;
    // Weak: one item's frame step may delete another that is due on this tick.
    std::vector<LuWeakRef> due;
    for (auto it = m_remaining.begin(); it != m_remaining.end();) {
        if (it->second > 0)
            it->second -= elapsed;
        if (it->second <= 0) {
            // nextFrame registers the following delay.
            due.emplace_back(it->first);
            it = m_remaining.erase(it);
        } else {
            ++it;
        }
    }
    // Stepping waits until the map walk is over, because nextFrame changes the map through
    // registerItem and its new delay must not lose this tick's interval.
    for (const LuWeakRef& ref : due) {
        if (auto* item = ref.as<LuGraphicsFrameItem>())
            item->nextFrame();
    }
    recompute();
}
