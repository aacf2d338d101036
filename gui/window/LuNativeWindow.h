#pragma once

#include "gui/core/LuSignal.h"
#include "gui/window/LuWindowAdapter.h"

#include <windows.h>

class LuGraphicsView;
class LuWindow;

// The native side of one LuWindow: the "DUI_HOST_WINDOW" window, the binding of its window
// procedure to this object, and the adapter that turns its messages into events. It lives
// until the native window's last message has been processed and then deletes itself.
class LuNativeWindow {
public:
    static constexpr const wchar_t* ClassName = L"DUI_HOST_WINDOW";
    // Pop-up, system menu, sizing border, minimise and maximise boxes.
    static constexpr DWORD Style = 0x800F0000;
    // Layered, application window.
    static constexpr DWORD ExStyle = 0x000C0000;

    explicit LuNativeWindow(LuWindow* owner);
    ~LuNativeWindow();

    LuNativeWindow(const LuNativeWindow&) = delete;
    LuNativeWindow& operator=(const LuNativeWindow&) = delete;

    // Creates the native window (default position, zero size); false when that failed.
    bool create();
    HWND handle() const { return m_handle; }
    // Destroys the native window unless it is already going: the system must not destroy it
    // twice (from a reaction to its own destroy or final message).
    void destroy();

    LuWindow* owner() const { return m_owner; }
    // The owner is going away without its native window having ended.
    void forgetOwner() { m_owner = nullptr; }
    LuGraphicsView* view() const { return m_view; }
    void setView(LuGraphicsView* view) { m_view = view; }
    LuWindowAdapter& adapter() { return m_adapter; }
    const LuString& title() const { return m_title; }
    void setTitle(const LuString& title) { m_title = title; }

    LuSignal<> createSignal;
    LuSignal<> destroySignal;
    LuSignal<> finalSignal;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static bool registerClass();
    LRESULT route(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_handle = nullptr;
    // Nesting of route(); the object may only go once the outermost call returns.
    int m_depth = 0;
    // Set by the destroy message.
    bool m_destroying = false;
    bool m_finalSeen = false;
    LuWindow* m_owner;
    LuGraphicsView* m_view = nullptr;
    LuString m_title;
    LuWindowAdapter m_adapter;
};
