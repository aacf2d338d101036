/*
 * Serves any number of timers from a single popup window. startTimer creates the window on demand
 * and stores the timer under its id; WM_TIMER comes back through windowProc to handleMessage,
 * which looks the id up and emits timeout; stopTimer removes the entry, and the window goes with
 * the last one. The map has no lock and a window belongs to the thread that created it, so
 * starting and stopping belong on that thread.
 */
#include "gui/core/LuTimerServiceWindow.h"

#include "gui/core/LuSharedInstance.h"
#include "gui/core/LuTimer.h"

namespace {
const wchar_t ClassName[] = L"LuTimerServiceWindow";
// Vertical and horizontal redraw, double clicks.
const UINT ClassStyle = 0x000B;
}

LuTimerServiceWindow& LuTimerServiceWindow::instance()
{
    static std::atomic<LuTimerServiceWindow*> s_instance { nullptr };
    return luSharedInstance(s_instance, [] { return new LuTimerServiceWindow; });
}

int LuTimerServiceWindow::startTimer(LuTimer* timer, int intervalMs)
{
    if (!timer)
        return -1;
    if (!m_hwnd && !createWindow())
        return -1;

    // Ids count upwards and skip those still running, so a stopped id is not handed out again at
    // once: after timer 3 of 3 stops, the next one gets 4.
    int id = m_nextId;
    while (m_timers.count(id))
        ++id;
    m_nextId = id + 1;

    UINT_PTR nativeId = SetTimer(m_hwnd, UINT_PTR(id), UINT(intervalMs), nullptr);
    if (!nativeId) {
        // With no other timer running, the window has no use left and must not outlive the
        // failure.
        if (m_timers.empty())
            destroyWindow();
        return -1;
    }
    m_timers[int(nativeId)] = timer;
    return int(nativeId);
}

void LuTimerServiceWindow::stopTimer(int id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // KillTimer does not remove WM_TIMER messages already queued; with the entry gone, such a late
    // tick finds no timer and is ignored.
    m_timers.erase(it);
    KillTimer(m_hwnd, UINT_PTR(id));
    if (m_timers.empty())
        destroyWindow();
}

LuTimer* LuTimerServiceWindow::timerForId(int id) const
{
    auto it = m_timers.find(id);
    return it == m_timers.end() ? nullptr : it->second;
}

LRESULT LuTimerServiceWindow::handleMessage(UINT message, WPARAM wParam, LPARAM, bool* handled)
{
    *handled = true;
    switch (message) {
    case WM_TIMER:
        // The timer may be destroyed by its own callback: nothing here touches it afterwards.
        if (LuTimer* timer = timerForId(int(wParam)))
            timer->timeout.emit();
        return 0;
    case WM_DESTROY:
        return 1;
    case WM_NCDESTROY:
        return 0;
    default:
        *handled = false;
        return 0;
    }
}

LRESULT CALLBACK LuTimerServiceWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    // CreateWindowExW sends messages before it returns, while m_hwnd is still null, so the default
    // handling uses the hwnd passed in.
    LRESULT result = instance().handleMessage(message, wParam, lParam, &handled);
    return handled ? result : DefWindowProcW(hwnd, message, wParam, lParam);
}

bool LuTimerServiceWindow::createWindow()
{
    static bool s_classRegistered = false;
    HINSTANCE module = GetModuleHandleW(nullptr);
    if (!s_classRegistered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = ClassStyle;
        wc.lpfnWndProc = &LuTimerServiceWindow::windowProc;
        wc.hInstance = module;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = ClassName;
        s_classRegistered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        if (!s_classRegistered)
            return false;
    }
    m_hwnd = CreateWindowExW(0, ClassName, L"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, module, nullptr);
    return m_hwnd != nullptr;
}

void LuTimerServiceWindow::destroyWindow()
{
    if (!m_hwnd)
        return;
    // DestroyWindow calls windowProc before it returns; clearing the member first means nothing
    // run from there sees a dying window as usable.
    HWND hwnd = m_hwnd;
    m_hwnd = nullptr;
    DestroyWindow(hwnd);
}
