#pragma once

#include "gui/core/LuObjectGuard.h"
#include "gui/core/LuRttiObject.h"

// A reference that reads as none once its object is destroyed.
class LuWeakRef {
public:
    LuWeakRef() = default;
    LuWeakRef(LuRttiObject* object);
    LuWeakRef(const LuWeakRef& other);
    LuWeakRef(LuWeakRef&& other) noexcept : m_guard(other.m_guard) { other.m_guard = nullptr; }
    LuWeakRef& operator=(const LuWeakRef& other);
    LuWeakRef& operator=(LuWeakRef&& other) noexcept;
    LuWeakRef& operator=(LuRttiObject* object) { return *this = LuWeakRef(object); }
    ~LuWeakRef() { reset(); }

    LuRttiObject* get() const { return m_guard ? m_guard->object : nullptr; }
    bool isAlive() const { return get() != nullptr; }
    void reset();

    // The object as T when it is alive and kind of T.
    template<class T>
    T* as() const
    {
        return objectCast<T>(get());
    }

private:
    LuObjectGuard* m_guard = nullptr;
};
