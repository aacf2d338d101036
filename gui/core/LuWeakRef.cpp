/*
 * Refers to an object through a counted guard, whose object pointer tells whether the target still
 * lives. Copies raise the count, moves hand it over, and reset gives it back.
 */
#include "gui/core/LuWeakRef.h"

#include "gui/core/LuObjectTracker.h"

LuWeakRef::LuWeakRef(LuRttiObject* object)
{
    if (object)
        m_guard = LuObjectTracker::instance().acquire(object);
}

LuWeakRef::LuWeakRef(const LuWeakRef& other)
{
    if (other.m_guard && other.m_guard->object) {
        m_guard = other.m_guard;
        ++m_guard->count;
    }
}

LuWeakRef& LuWeakRef::operator=(const LuWeakRef& other)
{
    if (this == &other)
        return *this;
    // Counting up before reset matters when both references share one guard: its count cannot
    // reach zero in between.
    LuObjectGuard* shared = other.m_guard;
    if (shared && shared->object)
        ++shared->count;
    else
        shared = nullptr;
    reset();
    m_guard = shared;
    return *this;
}

LuWeakRef& LuWeakRef::operator=(LuWeakRef&& other) noexcept
{
    if (this == &other)
        return *this;
    reset();
    m_guard = other.m_guard;
    other.m_guard = nullptr;
    return *this;
}

void LuWeakRef::reset()
{
    LuObjectGuard* guard = m_guard;
    m_guard = nullptr;
    if (!guard)
        return;
    if (LuObjectTracker* tracker = LuObjectTracker::existing())
        tracker->release(guard);
}
