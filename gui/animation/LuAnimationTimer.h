#pragma once

#include "gui/animation/LuElapsedTimer.h"
#include "gui/core/LuObject.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuTimer.h"

#include <cstdint>
#include <vector>

class LuAbstractAnimation;

// The one clock of all running animations: every tick advances each running animation by the
// real time elapsed since the previous tick, so a late tick jumps ahead instead of slowing the
// animation down. New animations wait for the next start/stop tick before they run.
class LuAnimationTimer : public LuObject, public LuSlotTarget {
public:
    static LuAnimationTimer* instance();

    void registerAnimation(LuAbstractAnimation* animation);
    void unregisterAnimation(LuAbstractAnimation* animation);

    const std::vector<LuAbstractAnimation*>& runningAnimations() const { return m_running; }
    const std::vector<LuAbstractAnimation*>& waitingAnimations() const { return m_waiting; }
    bool isTicking() const { return m_tickTimer.isActive(); }

    static constexpr int TickInterval = 16;

private:
    LuAnimationTimer();
    ~LuAnimationTimer() override;

    void startStopTick();
    void tick();
    void advanceRunning(int delta);

    LuTimer m_tickTimer;
    LuTimer m_startStopTimer;
    LuElapsedTimer m_clock;
    int64_t m_lastTick = 0;
    int m_interval = TickInterval;
    std::vector<LuAbstractAnimation*> m_running;
    std::vector<LuAbstractAnimation*> m_waiting;
    int m_currentIndex = -1; // the running animation being advanced
};
