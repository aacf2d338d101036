#pragma once

#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuTimer.h"
#include "gui/core/LuWeakRef.h"

#include <vector>

class LuRttiObject;

// Deletes queued objects on the next tick of its 16 ms timer. Objects queued while a tick runs
// (by the destructors it calls, say) wait for the following tick.
class LuDeferredDeleter : public LuSlotTarget {
public:
    static constexpr int IntervalMs = 16;

    static LuDeferredDeleter& instance();

    void deleteLater(LuRttiObject* object);
    // Shutdown: deletes everything queued, including what those deletions queue.
    void flushAll();

    int pendingCount() const { return int(m_queue.size()); }
    const LuTimer& timer() const { return m_timer; }

    ~LuDeferredDeleter() override;

private:
    LuDeferredDeleter();
    void tick();

    std::vector<LuWeakRef> m_queue;
    LuTimer m_timer;
};
