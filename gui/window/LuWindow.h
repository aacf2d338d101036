#pragma once

#include "base/LuString.h"
#include "gui/core/LuObject.h"
#include "gui/core/LuRttiObject.h"
#include "gui/core/LuSignal.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuRect.h"

#include <windows.h>

class LuGraphicsView;
class LuNativeWindow;
class LuWindowAdapter;

// One top-level native window of the class "DUI_HOST_WINDOW", owned by the view shown in it.
// It is registered with the application while its native window exists. Once the native
// window is gone the object is inert: every operation does nothing.
class LuWindow : public LuObject, public LuRttiObject, public LuSlotTarget {
    LU_DECLARE_CLASS
public:
    explicit LuWindow(LuObject* parent = nullptr);
    // Destroys a native window that is still open.
    ~LuWindow() override;

    // Creates the native window on the first call (layered, geometry applied), then sends the
    // show event and shows the window with the command.
    void show(int showCommand, const LuRect& geometry);
    void setTitle(const LuString& title);
    // Empty when inert.
    LuString title() const;
    // The icon resource of the executable, as the window's big icon.
    void setIcon(int resourceId);
    // Right and bottom inclusive; a window already there is not moved.
    void setGeometry(const LuRect& geometry);
    // Outer rectangle, right and bottom inclusive; null without a native window.
    LuRect geometry() const;
    // Centres on the given window, else the owner, else the work area of the nearest monitor.
    void centerWindow(HWND centerOn = nullptr);
    void destroy();
    // Repaints that part of the client area; an invalid rectangle such as (0, 0, -1, -1) means all.
    void update(const LuRect& rect);

    LuPoint clientSize() const;
    int clientWidth() const { return clientSize().x; }
    int clientHeight() const { return clientSize().y; }

    HWND nativeHandle() const;
    // False once the native window object is gone (inert).
    bool hasNativeWindow() const { return m_native != nullptr; }
    LuGraphicsView* view() const;
    void setView(LuGraphicsView* view);
    // The adapter of the native window; none when inert.
    LuWindowAdapter* adapter() const;

    LuSignal<> created;
    LuSignal<> destroyed;
    LuSignal<> finalMessage;

private:
    void onNativeCreated();
    void onNativeDestroyed();
    void onNativeFinal();

    // Owned until the native window's last message; it then deletes itself.
    LuNativeWindow* m_native = nullptr;
};
