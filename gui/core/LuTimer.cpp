/*
 * Runs a repeating timer through the shared service window, keeping the id it returns; an id of -1
 * means stopped.
 */
#include "gui/core/LuTimer.h"

#include "gui/core/LuTimerServiceWindow.h"

LU_DEFINE_CLASS(LuTimer, LuRttiObject, "TIMR")

LuTimer::LuTimer(LuObject* parent) : LuObject(parent)
{
}

LuTimer::~LuTimer()
{
    stop();
    timeout.disconnectAll();
}

int LuTimer::start(int intervalMs)
{
    // Changing the interval stops the timer first, so a failed restart leaves it stopped.
    if (isActive()) {
        if (intervalMs == m_interval)
            return 0;
        stop();
    }
    int id = LuTimerServiceWindow::instance().startTimer(this, intervalMs);
    if (id == -1)
        return -1;
    m_interval = intervalMs;
    m_timerId = id;
    return id;
}

void LuTimer::stop()
{
    if (isActive())
        LuTimerServiceWindow::instance().stopTimer(m_timerId);
    m_timerId = -1;
    m_interval = -1;
}
