/*
 * Hands out one shared guard per referenced object and recycles guards that are no longer needed.
 * A guard sits in m_guards while its object is tracked; retire clears its object pointer and moves
 * it to m_retired. References may still point at a retired guard, so only a count of 0 allows
 * reuse or deletion.
 */
#include "gui/core/LuObjectTracker.h"

#include "gui/core/LuSharedInstance.h"

#include <algorithm>

namespace {
// Lives until process exit, with its guards: weak references may still be read and released
// by static destructors that run after any reaper of ours would.
std::atomic<LuObjectTracker*> s_tracker { nullptr };
}

LuObjectTracker& LuObjectTracker::instance()
{
    return luSharedInstance(s_tracker, [] { return new LuObjectTracker; });
}

LuObjectTracker* LuObjectTracker::existing()
{
    return s_tracker.load(std::memory_order_acquire);
}

LuObjectTracker::~LuObjectTracker()
{
    for (auto& entry : m_guards)
        delete entry.second;
    for (LuObjectGuard* guard : m_retired)
        delete guard;
}

LuObjectGuard* LuObjectTracker::acquire(LuRttiObject* object)
{
    LuObjectGuard* guard = nullptr;
    auto it = m_guards.find(object);
    if (it != m_guards.end()) {
        guard = it->second;
    } else {
        guard = takeRetiredGuard();
        if (!guard)
            guard = new LuObjectGuard;
        guard->object = object;
        m_guards.emplace(object, guard);
    }
    ++guard->count;
    return guard;
}

void LuObjectTracker::release(LuObjectGuard* guard)
{
    --guard->count;
    // A guard without an object is already in m_retired; retiring it again would list it twice.
    // Retiring can also free the guard at once through compact, so callers must not touch it
    // afterwards.
    if (guard->count == 0 && guard->object)
        retire(guard->object);
}

LuObjectGuard* LuObjectTracker::takeRetiredGuard()
{
    for (size_t i = m_retired.size(); i-- > 0;) {
        LuObjectGuard* guard = m_retired[i];
        if (guard->count == 0) {
            m_retired.erase(m_retired.begin() + i);
            return guard;
        }
    }
    return nullptr;
}

void LuObjectTracker::retire(LuRttiObject* object)
{
    auto it = m_guards.find(object);
    // Normal for a dying object that has no weak references.
    if (it == m_guards.end())
        return;
    LuObjectGuard* guard = it->second;
    m_guards.erase(it);
    guard->object = nullptr;
    m_retired.push_back(guard);
    compact();
}

void LuObjectTracker::compact()
{
    if (m_retired.size() <= m_threshold)
        return;
    auto kept = std::remove_if(m_retired.begin(), m_retired.end(), [](LuObjectGuard* guard) {
        if (guard->count != 0)
            return false;
        delete guard;
        return true;
    });
    bool removedAny = kept != m_retired.end();
    m_retired.erase(kept, m_retired.end());
    // The 1001st retired guard starts the first sweep. If all are still referenced, the limit
    // becomes 2000, so the next retirements don't each scan the list in vain. If a sweep at 2001
    // keeps 1500, the limit is 1500; it never drops below 1000.
    if (!removedAny)
        m_threshold *= 2;
    else
        m_threshold = std::max(m_retired.size(), InitialThreshold);
}
