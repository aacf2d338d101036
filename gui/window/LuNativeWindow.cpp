/*
 * Creates the host window and binds its window procedure to a C++ object. create() files the
 * object under the calling thread's id, the first message on that thread takes the record and
 * stores the pointer in the window's user data, and later messages find it there. route() turns
 * creation, destruction and the final message into signals and gives the rest to the adapter, then
 * to the system when the adapter leaves them. The object deletes itself after the final message,
 * so it must be on the heap and must not be touched after a create() that returned false.
 */
#include "gui/window/LuNativeWindow.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// The window under creation on each thread: its first message, whichever it is, binds it.
std::mutex s_creationMutex;
std::vector<std::pair<DWORD, LuNativeWindow*>> s_creations;

void addCreation(LuNativeWindow* window)
{
    std::lock_guard<std::mutex> lock(s_creationMutex);
    s_creations.emplace_back(GetCurrentThreadId(), window);
}

LuNativeWindow* takeCreation()
{
    std::lock_guard<std::mutex> lock(s_creationMutex);
    const DWORD thread = GetCurrentThreadId();
    for (auto it = s_creations.begin(); it != s_creations.end(); ++it) {
        if (it->first == thread) {
            LuNativeWindow* window = it->second;
            s_creations.erase(it);
            return window;
        }
    }
    return nullptr;
}

// Compares the pointer without following it, so it also works when the object deleted itself
// during a failed creation.
void dropCreation(LuNativeWindow* window)
{
    std::lock_guard<std::mutex> lock(s_creationMutex);
    for (auto it = s_creations.begin(); it != s_creations.end(); ++it) {
        if (it->second == window) {
            s_creations.erase(it);
            return;
        }
    }
}

} // namespace

LuNativeWindow::LuNativeWindow(LuWindow* owner) : m_owner(owner) {}

LuNativeWindow::~LuNativeWindow() = default;

bool LuNativeWindow::registerClass()
{
    static bool s_registered = false;
    if (s_registered)
        return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // Vertical and horizontal redraw, double clicks.
    wc.style = 0x000B;
    wc.lpfnWndProc = &LuNativeWindow::windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = ClassName;
    // A class someone else in the process registered under this name serves as well.
    s_registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return s_registered;
}

bool LuNativeWindow::create()
{
    if (m_handle || m_finalSeen || !registerClass())
        return false;
    addCreation(this);
    HWND hwnd = CreateWindowExW(ExStyle, ClassName, nullptr, Style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // A creation that failed before the first message leaves its record behind.
    dropCreation(this);
    // One that failed after it has ended the window, and this object with it.
    return hwnd != nullptr;
}

void LuNativeWindow::destroy()
{
    // m_handle keeps its value after the window has ended, so the two flags tell whether there is
    // still something to destroy.
    if (m_handle && !m_destroying && !m_finalSeen)
        DestroyWindow(m_handle);
}

LRESULT CALLBACK LuNativeWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<LuNativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) {
        window = takeCreation();
        if (!window)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        // CreateWindowExW has not returned yet, so the handle must be set here for slots and
        // adapter to see it during creation.
        window->m_handle = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    return window->route(message, wParam, lParam);
}

LRESULT LuNativeWindow::route(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_handle;
    LRESULT result = 0;
    ++m_depth;
    if (message == WM_CREATE) {
        createSignal.emit();
    } else if (message == WM_DESTROY) {
        // Set before the signal, so that a slot calling destroy() does not destroy the window a
        // second time.
        m_destroying = true;
        destroySignal.emit();
        result = 1;
    } else {
        if (message == WM_NCDESTROY) {
            m_finalSeen = true;
            finalSignal.emit();
        }
        bool handled = false;
        result = m_adapter.processMessage(message, wParam, lParam, &handled);
        if (!handled)
            result = DefWindowProcW(hwnd, message, wParam, lParam);
    }
    --m_depth;
    // A handler may destroy the window while its own message is still being routed. The final
    // message then ends at depth 1, and the object goes when the outer call brings the depth to 0.
    // Clearing the user data keeps a late message from finding a dead pointer.
    if (m_finalSeen && m_depth == 0) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete this;
    }
    return result;
}
