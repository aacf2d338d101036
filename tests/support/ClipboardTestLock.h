#pragma once

#include <windows.h>

// The system clipboard is one for every test program of a run, and ctest runs them side by
// side: a test that uses it holds this lock, a mutex named across the Wine session.
class ClipboardTestLock {
public:
    ClipboardTestLock() : m_mutex(CreateMutexW(nullptr, FALSE, L"LuClipboardTests"))
    {
        if (m_mutex)
            m_held = WaitForSingleObject(m_mutex, 60000) != WAIT_TIMEOUT;
    }
    ~ClipboardTestLock()
    {
        if (m_held)
            ReleaseMutex(m_mutex);
        if (m_mutex)
            CloseHandle(m_mutex);
    }
    ClipboardTestLock(const ClipboardTestLock&) = delete;
    ClipboardTestLock& operator=(const ClipboardTestLock&) = delete;

    bool isHeld() const { return m_held; }

private:
    HANDLE m_mutex = nullptr;
    bool m_held = false;
};
