/*
 * Puts a framework object in front of a native window that is created on the first show() and may
 * end before or after this object does. Calls go through m_native, which becomes null once the
 * window's final message has arrived; from then on they do nothing or return empty values. Native
 * signals come back here to register the window with the application and to cut the link at the
 * end. Because Win32 calls can run handlers synchronously, m_native has to be tested again after a
 * call that may have closed the window.
 */
#include "gui/window/LuWindow.h"

#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuCursor.h"
#include "gui/window/LuNativeWindow.h"

#include <shellapi.h>

LU_DEFINE_CLASS(LuWindow, LuRttiObject, "WINW")

LuWindow::LuWindow(LuObject* parent) : LuObject(parent), m_native(new LuNativeWindow(this))
{
    // Connected before any window exists, because the creation message arrives while show() is
    // still inside create().
    m_native->createSignal.connect(this, &LuWindow::onNativeCreated);
    m_native->destroySignal.connect(this, &LuWindow::onNativeDestroyed);
    m_native->finalSignal.connect(this, &LuWindow::onNativeFinal);
}

LuWindow::~LuWindow()
{
    if (!m_native)
        return;
    // With a handle the native object deletes itself and must not be deleted here. Normally
    // destroy() runs through to onNativeFinal(), which clears m_native; if it is still set
    // afterwards, the native side outlives this object and is cut off from it.
    if (m_native->handle()) {
        m_native->destroy();
        // Another thread's window cannot be destroyed from here, and one already going ends
        // after this object: neither may call back.
        if (m_native) {
            m_native->forgetOwner();
            m_native->setView(nullptr);
            m_native->adapter().setView(nullptr);
        }
        return;
    }
    // No message ever bound this one to a window, so nothing else would delete it.
    delete m_native;
}

void LuWindow::show(int showCommand, const LuRect& geometry)
{
    if (!m_native)
        return;
    if (!m_native->handle()) {
        // Drawing starts with the first window, not before.
        LuApplication::startGraphics();
        // A creation that failed late has already ended the native object and cleared m_native, so
        // nothing may be used after this.
        if (!m_native->create())
            return;
        HWND hwnd = m_native->handle();
        // The framework's cursor alone decides the cursor.
        SetClassLongPtrW(hwnd, GCLP_HCURSOR, 0);
        setCursor(LuCursor::Arrow);
        DragAcceptFiles(hwnd, TRUE);
        // Attached before the geometry is applied, so that the size and move messages it causes
        // meet an adapter that knows its handle and view.
        m_native->adapter().attach(this, m_native->view());
        setGeometry(geometry);
        // Moving the window runs resize and move handlers at once, and one of them may have closed
        // it.
        if (!m_native)
            return;
    }
    // The show event goes out before the window becomes visible, which lets handlers lay it out
    // first. They may also close it, hence the test that follows.
    m_native->adapter().onShow(showCommand);
    if (m_native && m_native->handle())
        ShowWindow(m_native->handle(), showCommand);
}

void LuWindow::setTitle(const LuString& title)
{
    if (!m_native)
        return;
    // Stored apart from the system's caption, so title() answers before the native window exists
    // too.
    m_native->setTitle(title);
    if (m_native->handle())
        SetWindowTextW(m_native->handle(), title.constData());
}

LuString LuWindow::title() const
{
    return m_native ? m_native->title() : LuString();
}

// Has no effect before the first show(), since the icon is sent to the native window and not
// remembered.
void LuWindow::setIcon(int resourceId)
{
    HWND hwnd = nativeHandle();
    if (!hwnd)
        return;
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void LuWindow::setGeometry(const LuRect& geometry)
{
    HWND hwnd = nativeHandle();
    if (!hwnd)
        return;
    RECT current = {};
    GetWindowRect(hwnd, &current);
    // Win32 rectangles exclude right and bottom: (0, 0, 639, 479) becomes (0, 0, 640, 480), a
    // window of 640 by 480.
    const RECT wanted = { geometry.left, geometry.top, geometry.right + 1, geometry.bottom + 1 };
    if (EqualRect(&current, &wanted))
        return;
    MoveWindow(hwnd, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top, TRUE);
}

LuRect LuWindow::geometry() const
{
    HWND hwnd = nativeHandle();
    RECT rc = {};
    if (!hwnd || !GetWindowRect(hwnd, &rc))
        return LuRect();
    return LuRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
}

// Finds a target to centre on and an area to stay within, both in the coordinates SetWindowPos
// expects: the parent's client area for a child window, the screen for a top-level one.
void LuWindow::centerWindow(HWND centerOn)
{
    HWND hwnd = nativeHandle();
    if (!hwnd)
        return;
    RECT window = {};
    GetWindowRect(hwnd, &window);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);

    RECT area = {};
    RECT target = {};
    if (style & WS_CHILD) {
        HWND parent = GetParent(hwnd);
        GetClientRect(parent, &area);
        if (centerOn) {
            GetClientRect(centerOn, &target);
            // Two points are the rectangle's two corners, moved from the other window's client
            // coordinates to the parent's.
            MapWindowPoints(centerOn, parent, reinterpret_cast<POINT*>(&target), 2);
        } else {
            target = area;
        }
    } else {
        if (!centerOn)
            centerOn = GetWindow(hwnd, GW_OWNER);
        // A hidden or minimised window has no position the user can see, so the work area is used
        // in its place.
        if (centerOn && (!IsWindowVisible(centerOn) || IsIconic(centerOn)))
            centerOn = nullptr;
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        HMONITOR monitor = MonitorFromWindow(centerOn ? centerOn : hwnd, MONITOR_DEFAULTTONEAREST);
        if (!monitor || !GetMonitorInfoW(monitor, &info))
            return;
        area = info.rcWork;
        if (centerOn)
            GetWindowRect(centerOn, &target);
        else
            target = area;
    }

    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // A 640 wide window on a target from 0 to 1920 gets 960 - 320 = 640 as its left edge.
    int left = (target.left + target.right) / 2 - width / 2;
    int top = (target.top + target.bottom) / 2 - height / 2;
    // The left and top edges win over the right and bottom ones.
    if (left + width > area.right)
        left = area.right - width;
    // A 2000 wide window in an area from 0 to 1920 starts at -40, is pushed to -80 by the step
    // above and comes back to 0 here, so the overhang is on the right.
    if (left < area.left)
        left = area.left;
    if (top + height > area.bottom)
        top = area.bottom - height;
    if (top < area.top)
        top = area.top;
    SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LuWindow::destroy()
{
    if (m_native)
        m_native->destroy();
}

void LuWindow::update(const LuRect& rect)
{
    if (!m_native || !m_native->handle())
        return;
    m_native->adapter().invalidate(rect);
}

LuPoint LuWindow::clientSize() const
{
    HWND hwnd = nativeHandle();
    RECT rc = {};
    if (!hwnd || !GetClientRect(hwnd, &rc))
        return LuPoint(0, 0);
    return LuPoint(rc.right - rc.left, rc.bottom - rc.top);
}

HWND LuWindow::nativeHandle() const
{
    return m_native ? m_native->handle() : nullptr;
}

LuGraphicsView* LuWindow::view() const
{
    return m_native ? m_native->view() : nullptr;
}

void LuWindow::setView(LuGraphicsView* view)
{
    if (!m_native)
        return;
    // Held twice: the native object keeps the view for view() and for attach() in show(), while
    // the adapter sends its events to it. Both must change together.
    m_native->setView(view);
    m_native->adapter().setView(view);
}

LuWindowAdapter* LuWindow::adapter() const
{
    return m_native ? &m_native->adapter() : nullptr;
}

// Runs inside show(), before create() has returned. The application knows the window by the time
// the listeners are told.
void LuWindow::onNativeCreated()
{
    if (LuApplication* app = LuApplication::instance())
        app->addWindow(this);
    created.emit();
}

void LuWindow::onNativeDestroyed()
{
    // The reverse of creation: listeners still find the window registered with the application.
    destroyed.emit();
    if (LuApplication* app = LuApplication::instance())
        app->removeWindow(this);
}

void LuWindow::onNativeFinal()
{
    // A slot of the final signal may delete this object. The local pointer and the weak reference
    // let the code notice that without touching a member; the destructor has done the detaching in
    // that case.
    LuNativeWindow* native = m_native;
    LuWeakRef self(this);
    finalMessage.emit();
    if (!self.isAlive())
        return;
    if (native) {
        // The native object is still routing its final message, so it is detached from view and
        // owner but not deleted; it does that itself.
        native->setView(nullptr);
        native->adapter().setView(nullptr);
        native->forgetOwner();
    }
    m_native = nullptr;
}
