#pragma once

#include <windows.h>

// A Windows critical section for the owner's lifetime; a Locker holds it for one scope.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&m_section); }
    ~CriticalSection() { DeleteCriticalSection(&m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    class Locker {
    public:
        explicit Locker(CriticalSection& lock) : m_lock(lock) { EnterCriticalSection(&m_lock.m_section); }
        ~Locker() { LeaveCriticalSection(&m_lock.m_section); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        CriticalSection& m_lock;
    };

private:
    CRITICAL_SECTION m_section;
};
