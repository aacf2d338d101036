/*
 * Runs native windows through creation, geometry, centring, title, invalidation and the ways they
 * can end, comparing what Win32 reports with what the window object reports. The HostWindowTest
 * cases start from a shown window whose view logs events. The LuWindowTest cases build an
 * LuApplication first and the window after it, and mostly check the application's set of windows
 * as well. Thread hooks count position changes or refuse creation, and the test that installs one
 * removes it again. Signal receivers count the window's signals or answer them by ending the
 * window from inside its own teardown.
 */
#include "WindowTestSupport.h"

#include "gui/core/LuSlotTarget.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/window/LuWindowAdapter.h"

#include <algorithm>
#include <string>

namespace {

// Counts the window's position changes, whatever they are.
int s_positionChanges = 0;
// The hook sees messages sent to any window of the thread, so the count is narrowed to this one;
// set it before installing the hook.
HWND s_watched = nullptr;

// SetWindowPos sends WM_WINDOWPOSCHANGING even when the new rectangle equals the old one. A count
// of zero therefore shows that no move was requested, not merely that the window stayed in place.
LRESULT CALLBACK countPositionChanges(int code, WPARAM wParam, LPARAM lParam)
{
    // The cast alone reads nothing: the fields are reached only after the code has been compared
    // with HC_ACTION.
    auto* call = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == s_watched && call->message == WM_WINDOWPOSCHANGING)
        ++s_positionChanges;
    // Passing the call on keeps other hooks in the chain working.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Screen coordinates with exclusive right and bottom, so right minus left is the width; LuRect
// counts its last column and row as inside.
RECT outer(HWND hwnd)
{
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// Keeps a separate count for each signal, so that a test can tell a signal sent once from one sent
// again by a repeated destroy.
struct SignalCounter : LuSlotTarget {
    void onCreated() { ++created; }
    void onDestroyed()
    {
        ++destroyed;
        gdiplusRunningAtDestroy = LuGdiplus::isRunning();
    }
    void onFinal() { ++finals; }
    // Call it before show(): created is sent during show(), and a later connection would miss it.
    void watch(LuWindow& window)
    {
        window.created.connect(this, &SignalCounter::onCreated);
        window.destroyed.connect(this, &SignalCounter::onDestroyed);
        window.finalMessage.connect(this, &SignalCounter::onFinal);
    }
    int created = 0;
    int destroyed = 0;
    int finals = 0;
    bool gdiplusRunningAtDestroy = false;
};

TEST_F(HostWindowTest, HostWindowIsALayeredPopUpOfItsOwnClass)
{
    wchar_t className[64] = {};
    GetClassNameW(hwnd, className, 64);
    EXPECT_EQ(std::wstring(className), L"DUI_HOST_WINDOW");
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE), 0x000Bu);
    // The system puts a class cursor back whenever the mouse moves over the window, which would
    // undo a cursor set by the framework.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HCURSOR), 0) << "the framework's cursor decides alone";
    const DWORD style = GetWindowLongW(hwnd, GWL_STYLE);
    // Comparing the masked value with the mask demands every bit of it, while bits outside it,
    // such as WS_VISIBLE, may differ.
    EXPECT_EQ(style & 0x800F0000u, 0x800F0000u);
    EXPECT_EQ(style & WS_CHILD, 0u);
    const DWORD exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & 0x000C0000u, 0x000C0000u);
    EXPECT_TRUE(exStyle & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(view->host()->adapter()->isLayered());
    // For a pop-up GetParent returns the owner, so null means that the window has none.
    EXPECT_EQ(GetParent(hwnd), nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(view->host()->geometry(), LuRect::fromPosSize(Left, Top, 300, 200));
    EXPECT_EQ(view->host()->clientWidth(), 300) << "the whole window is client area";
    EXPECT_EQ(view->host()->clientHeight(), 200);
    EXPECT_EQ(app->windows().count(view->host()), 1u);
}

TEST_F(HostWindowTest, SecondShowKeepsTheWindowAndSendsAnotherShowEvent)
{
    view->show(SW_HIDE, LuRect::fromPosSize(0, 0, 50, 50));
    EXPECT_EQ(view->host()->nativeHandle(), hwnd);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(view->host()->geometry(), LuRect::fromPosSize(Left, Top, 300, 200))
        << "the geometry is applied when the window is made";
    // SetUp emptied the log, so the first entry comes from this second show; the assertion keeps
    // front() off an empty vector.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().type, LuWinOnShowEvent::staticClassRecord());
}

TEST_F(HostWindowTest, SetGeometryMovesOnlyWhenTheRectangleDiffers)
{
    s_watched = hwnd;
    // Limited to this thread, which is enough because setGeometry() is called here and its
    // messages are sent before it returns.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, countPositionChanges, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    s_positionChanges = 0;
    view->host()->setGeometry(LuRect::fromPosSize(Left, Top, 300, 200));
    EXPECT_EQ(s_positionChanges, 0);
    view->host()->setGeometry(LuRect::fromPosSize(Left + 1, Top, 300, 200));
    // At least one, because a single change of geometry may send the message more than once.
    EXPECT_GE(s_positionChanges, 1);
    UnhookWindowsHookEx(hook);
    const RECT rc = outer(hwnd);
    EXPECT_EQ(rc.left, Left + 1);
    // Moved by one, the rectangle starts at 101 and its last column is 101 + 300 - 1 = 400;
    // GetWindowRect reports the edge after it, 401.
    EXPECT_EQ(rc.right, Left + 1 + 300) << "right and bottom are inclusive";
    EXPECT_EQ(rc.bottom, Top + 200);
}

TEST_F(HostWindowTest, CentresAgainstTheWorkAreaOrAVisibleWindow)
{
    MONITORINFO info = {};
    // GetMonitorInfoW fails unless the size is filled in beforehand.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info));
    const RECT work = info.rcWork;
    // Spans 40 to 440 across and 30 to 330 down, so its centre is (240, 180). It is created
    // hidden; each case decides whether it shows.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 40, 30, 400, 300, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(other, nullptr);
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    // Expected corners are the centre less half the window's size. On the visible window, 100 x 50
    // gives (190, 155). A window 4 pixels larger than the work area would start 2 pixels before
    // its left and top, so those edges are expected instead. A width of 600 would start at 240 -
    // 300 = -60, so work.left is expected, while top stays 180 - 50 = 130.
    const struct {
        const char* name;
        bool otherVisible;
        HWND centreOn;
        int width;
        int height;
        LONG left;
        LONG top;
    } cases[] = {
        {"work area", false, nullptr, 300, 200, (work.left + work.right) / 2 - 150, (work.top + work.bottom) / 2 - 100},
        {"visible window", true, other, 100, 50, 240 - 50, 180 - 25},
        {"hidden window is ignored", false, other, 100, 50, (work.left + work.right) / 2 - 50,
         (work.top + work.bottom) / 2 - 25},
        // The largest the window may be: the maximised size.
        {"larger than the area: left and top win", false, nullptr, workWidth + 4, workHeight + 4, work.left,
         work.top},
        {"clamped at the right edge", true, other, 600, 100, work.left, 180 - 50},
    };
    for (const auto& c : cases) {
        ShowWindow(other, c.otherVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
        // The size is set natively and the corner put at an arbitrary place, so that each case
        // starts afresh and a centerWindow() that did nothing would show up.
        SetWindowPos(hwnd, nullptr, 7, 9, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        view->host()->centerWindow(c.centreOn);
        const RECT rc = outer(hwnd);
        EXPECT_EQ(rc.left, c.left) << c.name;
        EXPECT_EQ(rc.top, c.top) << c.name;
        EXPECT_EQ(rc.right - rc.left, c.width) << c.name << ": not resized";
    }
    DestroyWindow(other);
}

TEST_F(HostWindowTest, TitleAndIconReachTheNativeWindow)
{
    // Characters outside ASCII would be at risk in a pass through the ANSI code page, so equal
    // text shows that it arrived as UTF-16.
    view->host()->setTitle(LuString::fromUtf16(L"卸载 Velora"));
    wchar_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    EXPECT_EQ(std::wstring(text), L"卸载 Velora");
    EXPECT_EQ(view->host()->title(), LuString::fromUtf16(L"卸载 Velora"));
    // The test program has no icon resource: the icon stays empty and nothing breaks.
    view->host()->setIcon(101);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
}

// A close button destroys the window from inside the release it handles; the message that
// carried the release finishes on the object that routed it.
TEST_F(HostWindowTest, WindowDestroyedByItsOwnEventHandler)
{
    // Stays valid after the native window ends, because the view keeps its host object until
    // TearDown deletes the view.
    LuWindow* host = view->host();
    recorder->destroyOn = LuMouseUpEvent::staticClassRecord();
    recorder->destroyWindow = host;
    SendMessageW(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCapture(), hwnd);
    // SendMessageW returns only after the handler has run, so the window is destroyed while its
    // own procedure is still on the stack. The capture taken by the press must be gone as well.
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(host->hasNativeWindow());
    EXPECT_TRUE(app->windows().empty());
    // The recorder must not keep a pointer to a host that goes away with the view.
    recorder->destroyWindow = nullptr;
}

TEST(LuWindowTest, InertAfterItsNativeWindowIsGone)
{
    LuApplication app;
    LuWindow window;
    SignalCounter counter;
    counter.watch(window);
    window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 120, 90));
    // Kept in a local because nativeHandle() returns null after the destroy, and IsWindow needs
    // the old value.
    const HWND hwnd = window.nativeHandle();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(counter.created, 1);
    EXPECT_EQ(app.windows().size(), 1u);

    window.destroy();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_EQ(counter.finals, 1);
    EXPECT_TRUE(app.windows().empty());
    EXPECT_FALSE(window.hasNativeWindow());
    EXPECT_EQ(window.nativeHandle(), nullptr);
    EXPECT_EQ(window.adapter(), nullptr);

    // From here each call must do nothing: an LuWindow makes a native window once in its life, and
    // neither the title nor the geometry is remembered for later. The second destroy() must not
    // send its signals again either, so the counts below stay at 1.
    window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 120, 90));
    window.setTitle(LuString::fromUtf16(L"late"));
    window.setGeometry(LuRect::fromPosSize(0, 0, 10, 10));
    window.update(LuRect(0, 0, -1, -1));
    window.centerWindow();
    window.destroy();
    EXPECT_EQ(window.nativeHandle(), nullptr) << "a second show does not make a new window";
    EXPECT_TRUE(window.title().isEmpty());
    EXPECT_EQ(window.clientWidth(), 0);
    EXPECT_EQ(window.geometry(), LuRect());
    EXPECT_TRUE(app.windows().empty());
    EXPECT_EQ(counter.created, 1);
    EXPECT_EQ(counter.destroyed, 1);
}

TEST(LuWindowTest, ViewSeesNothingOnceTheWindowIsGone)
{
    LuApplication app;
    // Declared before the view is made and alive until after its deletion, since the handler
    // writes through this pointer.
    std::vector<RecordedEvent> events;
    auto* view = new LuGraphicsView;
    view->setEventHandler(new RecordingViewHandler(&events));
    view->show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 120, 90));
    LuWindow* host = view->host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->view(), view);
    host->destroy();
    EXPECT_EQ(host->view(), nullptr);
    EXPECT_EQ(view->host(), host) << "the view still owns its inert host";
    // Drops what the destruction itself logged, so that the final check covers only the two calls
    // below.
    events.clear();
    host->update(LuRect(0, 0, 10, 10));
    view->show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 120, 90));
    EXPECT_TRUE(events.empty());
    delete view;
}

// A nonzero answer to HCBT_CREATEWND makes CreateWindowExW return null, which gives a creation
// failure on demand.
LRESULT CALLBACK refuseCreation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND)
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Creation failures are not reported: the window is simply not there.
TEST(LuWindowTest, FailedCreationLeavesNoNativeWindow)
{
    LuApplication app;
    LuWindow window;
    SignalCounter counter;
    counter.watch(window);
    HHOOK hook = SetWindowsHookExW(WH_CBT, refuseCreation, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 120, 90));
    // Removed before anything else happens, or later windows of this thread would be refused too.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(window.nativeHandle(), nullptr);
    EXPECT_EQ(counter.created, 0);
    EXPECT_TRUE(app.windows().empty());
    window.update(LuRect(0, 0, -1, -1));
    window.setGeometry(LuRect::fromPosSize(0, 0, 10, 10));
    EXPECT_EQ(window.clientWidth(), 0);
    // With no window registered the loop must return at once; otherwise the test would hang here.
    EXPECT_EQ(app.run(), 0) << "no window keeps the loop going";
}

TEST(LuWindowTest, DeletingAWindowDestroysItsNativeWindow)
{
    LuApplication app;
    auto* window = new LuWindow;
    window->show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 120, 90));
    const HWND hwnd = window->nativeHandle();
    ASSERT_TRUE(IsWindow(hwnd));
    // The handle is checked without pumping messages, so the destructor has to end the native
    // window before it returns.
    delete window;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(app.windows().empty());
    // A window never shown has nothing native to destroy.
    delete new LuWindow;
}

// What a receiver of the window's own signals does to it while its native window goes.
struct EndingReaction : LuSlotTarget {
    LuWindow* window = nullptr;
    bool deletes = false;
    // Runs inside the window's teardown, so destroy() is entered a second time or the object
    // disappears beneath its caller.
    void react()
    {
        if (!window)
            return;
        if (!deletes) {
            window->destroy();
            return;
        }
        // The member is cleared before the delete, so that a signal arriving during destruction
        // finds null and returns instead of deleting twice.
        LuWindow* doomed = window;
        window = nullptr;
        delete doomed;
    }
};

// The native window is already on its way out: neither a second destroy nor deleting the
// window destroys it again.
TEST(LuWindowTest, DestroyedOrDeletedWhileItsNativeWindowEnds)
{
    // The pointer to member selects which signal triggers the reaction, so one body covers both
    // stages of the teardown.
    const struct {
        const char* name;
        LuSignal<> LuWindow::*signal;
        bool deletes;
    } cases[] = {
        {"destroy on destroyed", &LuWindow::destroyed, false},
        {"delete on destroyed", &LuWindow::destroyed, true},
        {"destroy on final message", &LuWindow::finalMessage, false},
        {"delete on final message", &LuWindow::finalMessage, true},
    };
    for (const auto& c : cases) {
        LuApplication app;
        auto* window = new LuWindow;
        SignalCounter counter;
        counter.watch(*window);
        EndingReaction reaction;
        reaction.window = window;
        reaction.deletes = c.deletes;
        (window->*c.signal).connect(&reaction, &EndingReaction::react);
        window->show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 120, 90));
        const HWND hwnd = window->nativeHandle();
        ASSERT_TRUE(IsWindow(hwnd)) << c.name;
        window->destroy();
        EXPECT_FALSE(IsWindow(hwnd)) << c.name;
        EXPECT_EQ(counter.destroyed, 1) << c.name;
        EXPECT_TRUE(app.windows().empty()) << c.name;
        // In the deleting cases the pointer is dangling by now, so the window is touched only in
        // the others. The final count is also checked only there.
        if (!c.deletes) {
            EXPECT_EQ(counter.finals, 1) << c.name;
            EXPECT_FALSE(window->hasNativeWindow()) << c.name;
            delete window;
        }
        // Takes leftover messages off the queue, so that the next case and its new application
        // start with none.
        drainMessages();
    }
}

TEST(LuWindowTest, UpdateClearsTheInvalidatedPartOfTheBackBuffer)
{
    LuApplication app;
    LuWindow window;
    const int width = 200;
    const int height = 100;
    const int all = width * height;
    window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, width, height));
    // Finishes the first paint; an update region left from it would enlarge the dirty rectangle
    // measured below.
    drainMessages();
    const LuDibSurface& buffer = window.adapter()->backBuffer();
    ASSERT_NE(buffer.bits(), nullptr);
    ASSERT_EQ(buffer.width(), width);
    ASSERT_EQ(buffer.height(), height);
    // Something painted everything opaque.
    auto* pixels = const_cast<uint32_t*>(buffer.bits());
    // Any nonzero value would do: a pixel that reads 0 afterwards must have been cleared by
    // update().
    std::fill(pixels, pixels + all, 0xff00ff00u);
    // Inclusive edges make this 4 columns by 2 rows, 8 pixels in all; Windows reports the same
    // area with exclusive edges, right 4 and bottom 2.
    window.update(LuRect(0, 0, 3, 1));
    int cleared = 0;
    for (int i = 0; i < all; ++i)
        cleared += pixels[i] == 0;
    EXPECT_EQ(cleared, 8);
    RECT dirty = {};
    EXPECT_TRUE(GetUpdateRect(window.nativeHandle(), &dirty, FALSE));
    EXPECT_EQ(dirty.right, 4);
    EXPECT_EQ(dirty.bottom, 2);
    // A right and bottom of -1 stand for the whole window, so all 200 x 100 = 20000 pixels must be
    // cleared.
    window.update(LuRect(0, 0, -1, -1));
    cleared = 0;
    for (int i = 0; i < all; ++i)
        cleared += pixels[i] == 0;
    EXPECT_EQ(cleared, all);
}

} // namespace
