#pragma once

#include <atomic>
#include <cstdint>

class LuSlotTarget;

// Outlives its receiver while connections hold counts on it; object turns none when the
// receiver is destroyed, so no signal calls into a dead receiver.
struct LuSlotLiveness {
    LuSlotTarget* object;
    std::atomic<int32_t> count;

    void retain() { count.fetch_add(1); }
    void release()
    {
        if (count.fetch_sub(1) == 1)
            delete this;
    }
};

// Base sub-object of every signal receiver.
class LuSlotTarget {
public:
    LuSlotTarget() : m_liveness(new LuSlotLiveness { this, 1 }) {}
    virtual ~LuSlotTarget()
    {
        m_liveness->object = nullptr;
        m_liveness->release();
    }

    // A copy is a new receiver, with connections of its own.
    LuSlotTarget(const LuSlotTarget&) : LuSlotTarget() {}
    LuSlotTarget& operator=(const LuSlotTarget&) { return *this; }

    LuSlotLiveness* liveness() const { return m_liveness; }

private:
    LuSlotLiveness* m_liveness;
};
