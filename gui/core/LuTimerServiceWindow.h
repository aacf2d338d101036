#pragma once

#include <map>

#include <windows.h>

class LuTimer;

// The one hidden window that owns the native timers of every LuTimer and turns WM_TIMER into
// timeout emissions. The window exists exactly while at least one timer runs.
class LuTimerServiceWindow {
public:
    static LuTimerServiceWindow& instance();

    // The id of the new native timer, -1 when the window or the timer could not be made.
    int startTimer(LuTimer* timer, int intervalMs);
    void stopTimer(int id);

    HWND hwnd() const { return m_hwnd; }
    int runningCount() const { return int(m_timers.size()); }
    LuTimer* timerForId(int id) const;

    // The service window's message handling, reachable without a window.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

    LuTimerServiceWindow(const LuTimerServiceWindow&) = delete;
    LuTimerServiceWindow& operator=(const LuTimerServiceWindow&) = delete;

private:
    LuTimerServiceWindow() = default;
    bool createWindow();
    void destroyWindow();
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    std::map<int, LuTimer*> m_timers;
    int m_nextId = 1;
};
