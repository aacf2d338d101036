#pragma once

#include "gui/core/LuObjectGuard.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class LuRttiObject;

// Process-wide map object -> guard behind LuWeakRef. Guards of dead objects, and of objects
// that lost their last reference, are retired and reused; they are freed only in batches, when
// the retired list grows past the compaction threshold.
class LuObjectTracker {
public:
    static constexpr size_t InitialThreshold = 1000;

    static LuObjectTracker& instance();
    // The tracker if it was ever created; objects dying before that have no guards to retire.
    static LuObjectTracker* existing();

    // The object's guard, with one more reference counted.
    LuObjectGuard* acquire(LuRttiObject* object);
    // One reference less; the last one retires the guard of a live object.
    void release(LuObjectGuard* guard);
    void objectDestroyed(LuRttiObject* object) { retire(object); }

    size_t trackedCount() const { return m_guards.size(); }
    size_t retiredCount() const { return m_retired.size(); }
    size_t threshold() const { return m_threshold; }

    ~LuObjectTracker();

private:
    LuObjectTracker() = default;
    void retire(LuRttiObject* object);
    void compact();
    LuObjectGuard* takeRetiredGuard();

    std::unordered_map<LuRttiObject*, LuObjectGuard*> m_guards;
    std::vector<LuObjectGuard*> m_retired;
    size_t m_threshold = InitialThreshold;
};
