#pragma once

#include "gui/core/LuSlotTarget.h"

#include <climits>
#include <map>

class LuGraphicsFrameItem;
class LuTimer;

// Steps the multi-frame pictures of every frame item on one timer whose interval is the
// shortest remaining frame time.
class LuFrameTimer : public LuSlotTarget {
public:
    static LuFrameTimer& instance();

    // A delay of 1 ms or more (re)sets the item's remaining time; anything less removes it.
    void registerItem(LuGraphicsFrameItem* item, int delayMs);
    void removeItem(LuGraphicsFrameItem* item);
    bool contains(const LuGraphicsFrameItem* item) const;
    int remaining(const LuGraphicsFrameItem* item) const;
    // 0 while no timer runs.
    int interval() const { return m_interval; }

    // One timer tick: every entry loses the interval; those at 0 or below step a frame.
    void tick();

private:
    LuFrameTimer();
    ~LuFrameTimer() override;
    void recompute();

    std::map<LuGraphicsFrameItem*, int> m_remaining;
    int m_interval = 0;
    LuTimer* m_timer = nullptr;
};
