#pragma once

#include <functional>

#include <windows.h>

// Runs the thread's message loop until done() holds or timeoutMs passes; done() is checked
// after every dispatched message, so a test sees the state right after each tick.
inline bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 2000)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    return true;
}

// Pumps for a fixed time, for checks that something does not happen.
inline void pumpFor(DWORD ms)
{
    pumpUntil([] { return false; }, ms);
}

inline double elapsedMs(const LARGE_INTEGER& since)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - since.QuadPart) * 1000.0 / double(frequency.QuadPart);
}
