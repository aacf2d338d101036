/*
 * Sends Windows messages to a real host window and checks how they come out as events in the
 * window's view. Most tests share the fixture's window handle, view, recorder and event list: a
 * message goes in through SendMessageW, the recorder notes the resulting events, and the test
 * compares their types, positions, buttons and words. Some tests also call the adapter's
 * processMessage directly to read the handled flag, which SendMessageW cannot show. The adapter
 * remembers the last mouse event, a pending frame press and whether the cursor was over the frame,
 * so the order of messages matters within a test.
 */
#include "WindowTestSupport.h"

#include "gui/window/LuWindowAdapter.h"

#include <shlobj.h>

#include <string>

namespace {

// Shorthand for the tables. Class records are compared by address, so two lists of types are equal
// only when they hold the same records in the same order.
template<class T>
const LuClassRecord* type()
{
    return T::staticClassRecord();
}

using Types = std::vector<const LuClassRecord*>;

// Packs a point as mouse messages carry it, x in the low word and y in the high word. Each
// coordinate keeps its low 16 bits, so -4 travels as 0xFFFC and the receiver has to extend the
// sign to get -4 back.
LPARAM pack(int x, int y)
{
    return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y)));
}

// What a row expects of the mouse capture. Taken means the window must hold it afterwards.
// Released means the test gives the window the capture first and expects nobody to hold it
// afterwards. Untouched rows start without capture and are not checked.
enum class Capture { Untouched, Taken, Released };

// Every message of the table, sent to a real host window whose view records. Messages that
// start a system move, size or menu loop are sent with a hit-test code of "nowhere", so the
// default procedure they reach does nothing modal.
TEST_F(HostWindowTest, MessageTableTurnsMessagesIntoEvents)
{
    // The rows run in order against one window, and state carries over from row to row. The client
    // "mouse move" row expects the announcement event only because the last mouse movement before
    // it was over the frame, so moving rows around can change what they should expect.
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // The events the view must receive, in order of arrival; a left double click, for
        // instance, gives a double-click event and then a press.
        Types types;
        // One entry for each mouse event among the types: 1 left, 2 right, 4 middle, 0 where no
        // button is involved. Other events add nothing, so key rows leave this empty.
        std::vector<int> buttons;
        // Whether the adapter claims the message. When it is false the default procedure runs as
        // well.
        bool handled;
        // What SendMessageW must return. For rows that are not handled, this is the answer after
        // the default procedure has had its turn.
        LRESULT result;
        Capture capture;
    } cases[] = {
        {"move", WM_MOVE, 0, pack(Left, Top), {type<LuMoveEvent>()}, {}, true, 0, Capture::Untouched},
        {"size", WM_SIZE, SIZE_RESTORED, pack(300, 200), {type<LuResizeEvent>(), type<LuPaintEvent>()}, {}, false, 0,
         Capture::Untouched},
        {"activate", WM_ACTIVATE, WA_INACTIVE, 0, {}, {}, false, 0, Capture::Untouched},
        {"show window", WM_SHOWWINDOW, TRUE, 0, {}, {}, false, 0, Capture::Untouched},
        {"erase background", WM_ERASEBKGND, 0, 0, {type<LuEraseBkgndEvent>()}, {}, true, 1, Capture::Untouched},
        {"hit test", WM_NCHITTEST, 0, pack(Left + 10, Top + 10), {type<LuNcHitTestEvent>()}, {}, true, HTCAPTION,
         Capture::Untouched},
        {"non-client move", WM_NCMOUSEMOVE, HTNOWHERE, pack(Left + 5, Top + 5), {type<LuMouseMoveEvent>()}, {0}, false,
         0, Capture::Untouched},
        {"non-client left down", WM_NCLBUTTONDOWN, HTNOWHERE, pack(Left, Top), {type<LuMouseDownEvent>()}, {1}, false,
         0, Capture::Untouched},
        {"non-client left up", WM_NCLBUTTONUP, HTNOWHERE, pack(Left, Top), {type<LuMouseUpEvent>()}, {1}, false, 0,
         Capture::Untouched},
        {"non-client left double", WM_NCLBUTTONDBLCLK, HTNOWHERE, pack(Left, Top),
         {type<LuMouseDbClickEvent>(), type<LuMouseDownEvent>()}, {1, 1}, false, 0, Capture::Untouched},
        {"non-client right down", WM_NCRBUTTONDOWN, HTNOWHERE, pack(Left, Top), {type<LuMouseDownEvent>()}, {2}, false,
         0, Capture::Untouched},
        {"non-client right up", WM_NCRBUTTONUP, HTNOWHERE, pack(Left, Top), {type<LuMouseUpEvent>()}, {2}, false, 0,
         Capture::Untouched},
        {"non-client right double", WM_NCRBUTTONDBLCLK, HTNOWHERE, pack(Left, Top), {type<LuMouseDbClickEvent>()}, {2},
         false, 0, Capture::Untouched},
        {"key down", WM_KEYDOWN, VK_F5, 0x003f0001, {type<LuKeyDownEvent>()}, {}, true, 0, Capture::Untouched},
        {"system key down", WM_SYSKEYDOWN, VK_F5, 0x203f0001, {type<LuKeyDownEvent>()}, {}, true, 0,
         Capture::Untouched},
        {"key up", WM_KEYUP, VK_F5, LPARAM(0xc03f0001), {type<LuKeyUpEvent>()}, {}, true, 0, Capture::Untouched},
        {"system key up", WM_SYSKEYUP, VK_F5, LPARAM(0xe03f0001), {type<LuKeyUpEvent>()}, {}, true, 0, Capture::Untouched},
        {"character", WM_CHAR, L'x', 0x002d0001, {type<LuCharEvent>()}, {}, true, 0, Capture::Untouched},
        {"command", WM_COMMAND, 1234, 0, {type<LuWinCommandEvent>()}, {}, false, 0, Capture::Untouched},
        {"system command", WM_SYSCOMMAND, 0, 0, {type<LuWinSysCommandEvent>()}, {}, false, 0, Capture::Untouched},
        // The cursor was last over the frame (the non-client move above).
        {"mouse move", WM_MOUSEMOVE, 0, pack(30, 20), {type<LuMouseNcToClientEvent>(), type<LuMouseMoveEvent>()}, {0},
         true, 0, Capture::Untouched},
        {"left down", WM_LBUTTONDOWN, MK_LBUTTON, pack(30, 20), {type<LuMouseDownEvent>()}, {1}, true, 0,
         Capture::Taken},
        {"left up", WM_LBUTTONUP, 0, pack(30, 20), {type<LuMouseUpEvent>()}, {1}, true, 0, Capture::Released},
        {"left double", WM_LBUTTONDBLCLK, MK_LBUTTON, pack(30, 20),
         {type<LuMouseDbClickEvent>(), type<LuMouseDownEvent>()}, {1, 1}, true, 0, Capture::Taken},
        {"right down", WM_RBUTTONDOWN, MK_RBUTTON, pack(30, 20), {type<LuMouseDownEvent>()}, {2}, true, 0,
         Capture::Taken},
        {"right up", WM_RBUTTONUP, 0, pack(30, 20), {type<LuMouseUpEvent>()}, {2}, true, 0, Capture::Released},
        {"right double", WM_RBUTTONDBLCLK, MK_RBUTTON, pack(30, 20), {type<LuMouseDownEvent>()}, {2}, true, 0,
         Capture::Taken},
        {"middle down", WM_MBUTTONDOWN, MK_MBUTTON, pack(30, 20), {type<LuMouseDownEvent>()}, {4}, true, 0,
         Capture::Taken},
        {"middle up", WM_MBUTTONUP, 0, pack(30, 20), {type<LuMouseUpEvent>()}, {4}, true, 0, Capture::Released},
        {"middle double", WM_MBUTTONDBLCLK, MK_MBUTTON, pack(30, 20), {type<LuMouseDbClickEvent>()}, {4}, true, 0,
         Capture::Untouched},
        {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, uint16_t(-120)), pack(Left + 30, Top + 20),
         {type<LuMouseWheelEvent>()}, {0}, true, 0, Capture::Untouched},
        {"non-client size calculation", WM_NCCALCSIZE, FALSE, 0, {}, {}, true, 0, Capture::Untouched},
        {"non-client paint", WM_NCPAINT, 1, 0, {}, {}, true, 0, Capture::Untouched},
        {"timer", WM_TIMER, 77, 0, {}, {}, true, 0, Capture::Untouched},
        {"capture changed", WM_CAPTURECHANGED, 0, 0, {}, {}, true, 0, Capture::Untouched},
        {"mouse hover", WM_MOUSEHOVER, 0, 0, {}, {}, true, 0, Capture::Untouched},
        {"mouse leave", WM_MOUSELEAVE, 0, 0, {}, {}, true, 0, Capture::Untouched},
        {"application message", WM_USER + 1, 5, 6, {type<LuWindowEvent>()}, {}, false, 0, Capture::Untouched},
        {"other message", WM_NULL, 0, 0, {}, {}, false, 0, Capture::Untouched},
    };
    LuWindowAdapter* adapter = view->host()->adapter();
    ASSERT_NE(adapter, nullptr);
    for (const auto& c : cases) {
        // Through the window procedure, as the system sends it...
        RECT rc = {};
        // WM_NCCALCSIZE carries a pointer to a rectangle, which a constant in the table cannot
        // supply, so that row gets the address of a local that outlives both sends.
        LPARAM lParam = c.message == WM_NCCALCSIZE ? reinterpret_cast<LPARAM>(&rc) : c.lParam;
        // Only a window that holds the capture can show that a release gives it up, so the
        // button-up rows start with it. The other rows start without it, so a capture found after
        // a press was taken by that press.
        if (c.capture == Capture::Released)
            SetCapture(hwnd);
        else
            ReleaseCapture();
        // Also drops what the direct call to the table recorded for the previous row, since that
        // second pass is not checked for events.
        events.clear();
        const LRESULT result = SendMessageW(hwnd, c.message, c.wParam, lParam);
        EXPECT_EQ(result, c.result) << c.name;
        // Read right after the send, before the direct call below can take or release the capture
        // again.
        const HWND captured = GetCapture();
        if (c.capture == Capture::Taken) {
            EXPECT_EQ(captured, hwnd) << c.name;
        } else if (c.capture == Capture::Released) {
            EXPECT_EQ(captured, nullptr) << c.name;
        }
        std::vector<int> buttons;
        for (const RecordedEvent& e : events) {
            // The filter goes by base class, so moves and wheel turns count too and contribute a
            // 0.
            if (e.type->inheritsFrom(LuMouseEvent::staticClassRecord()))
                buttons.push_back(e.button);
        }
        EXPECT_EQ(takeTypes(), c.types) << c.name;
        EXPECT_EQ(buttons, c.buttons) << c.name;

        // ...and straight to the table, which says whether the default procedure runs too.
        bool handled = !c.handled;
        // The flag starts as the opposite of the expected answer, so a path that never writes it
        // fails the row as well.
        adapter->processMessage(c.message, c.wParam, lParam, &handled);
        EXPECT_EQ(handled, c.handled) << c.name;
        // The direct call may have taken the capture a second time, and messages may still be
        // queued; both are cleared away so that the next row starts from a known state.
        ReleaseCapture();
        drainMessages();
    }
    events.clear();
}

// Client messages carry client coordinates, so the screen position is the point plus the window's
// origin. Frame and wheel messages carry screen coordinates, so the window position is the point
// minus the origin: (Left + 7, Top + 1) becomes (7, 1). The press at (-4, 250) lies outside the
// window and must keep its sign.
TEST_F(HostWindowTest, MousePositionsComeFromClientOrScreenCoordinates)
{
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LuPoint screen;
        LuPoint window;
        int nonClient;
        // Frame messages bring the hit-test code in wParam; the client and wheel rows expect 0.
        int hitTestCode;
    } cases[] = {
        {"client move", WM_MOUSEMOVE, 0, pack(30, 20), {Left + 30, Top + 20}, {30, 20}, 0, 0},
        {"client press", WM_LBUTTONDOWN, 0, pack(-4, 250), {Left - 4, Top + 250}, {-4, 250}, 0, 0},
        {"non-client move", WM_NCMOUSEMOVE, HTTOP, pack(Left + 7, Top + 1), {Left + 7, Top + 1}, {7, 1}, 1, HTTOP},
        {"non-client press", WM_NCLBUTTONDOWN, HTNOWHERE, pack(Left + 9, Top + 2), {Left + 9, Top + 2}, {9, 2}, 1,
         HTNOWHERE},
        {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, 240), pack(Left + 3, Top + 4), {Left + 3, Top + 4}, {3, 4}, 0, 0},
    };
    for (const auto& c : cases) {
        events.clear();
        SendMessageW(hwnd, c.message, c.wParam, c.lParam);
        // The client press takes the capture, which would otherwise last into the next row.
        ReleaseCapture();
        ASSERT_FALSE(events.empty()) << c.name;
        const RecordedEvent& e = events.front();
        EXPECT_EQ(e.screenPos, c.screen) << c.name;
        EXPECT_EQ(e.windowPos, c.window) << c.name;
        EXPECT_EQ(e.viewPos, c.window) << c.name << ": the view maps one to one";
        EXPECT_EQ(e.nonClient, c.nonClient) << c.name;
        EXPECT_EQ(e.hitTestCode, c.hitTestCode) << c.name;
        // A press on the frame stands in for a release at the next move; end it here.
        SendMessageW(hwnd, WM_NCMOUSEMOVE, HTNOWHERE, c.lParam);
    }
    events.clear();
}

TEST_F(HostWindowTest, WheelAndKeysCarryTheirWords)
{
    // The low word of wParam holds the key flags and the high word the signed wheel distance: -240
    // is sent as 0xFF10 and must come out as -240.0, not as 65296.
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL | MK_SHIFT, uint16_t(-240)), pack(Left, Top));
    SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0x001c0001);
    // A character above 0xFF shows that the code is not cut down to one byte.
    SendMessageW(hwnd, WM_CHAR, 0x4e2d, 0x001c0001);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].keyState, MK_CONTROL | MK_SHIFT);
    EXPECT_EQ(events[0].wheelDelta, -240.0);
    EXPECT_EQ(events[1].value, VK_RETURN);
    EXPECT_EQ(events[2].value, 0x4e2d);
}

TEST_F(HostWindowTest, MoveDeltaIsTheChangeSinceTheLastMouseEvent)
{
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, pack(10, 10));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, pack(15, 7));
    // The press jumps to a new place without a move before it. The next delta must be (18, 25) -
    // (20, 20) = (-2, 5); measured from the last move at (15, 7) it would be (3, 18).
    SendMessageW(hwnd, WM_LBUTTONDOWN, 0, pack(20, 20));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, pack(18, 25));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, pack(18, 25));
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].delta, LuPoint(0, 0)) << "no mouse event before the first";
    EXPECT_EQ(events[1].delta, LuPoint(5, -3));
    EXPECT_EQ(events[3].delta, LuPoint(-2, 5)) << "a press counts as the last mouse event";
    ASSERT_NE(view->host()->adapter()->lastMouseEvent(), nullptr);
    EXPECT_EQ(view->host()->adapter()->lastMouseEvent()->eventType(), LuMouseUpEvent::staticClassRecord());
}

// The system swallows the release that ends a caption drag; the next non-client move stands
// in for it, once. A release that does arrive leaves nothing to stand in for.
TEST_F(HostWindowTest, NonClientMoveAfterAPressStandsInForTheRelease)
{
    const struct {
        const char* name;
        UINT press;
        // Zero means that no release is sent.
        UINT release;
        int button;
        Types types;
    } cases[] = {
        {"left", WM_NCLBUTTONDOWN, 0, 1, {type<LuMouseUpEvent>(), type<LuMouseMoveEvent>()}},
        {"left double", WM_NCLBUTTONDBLCLK, 0, 1, {type<LuMouseUpEvent>(), type<LuMouseMoveEvent>()}},
        {"right", WM_NCRBUTTONDOWN, 0, 2, {type<LuMouseUpEvent>(), type<LuMouseMoveEvent>()}},
        {"left released", WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, 1,
         {type<LuMouseUpEvent>(), type<LuMouseMoveEvent>(), type<LuMouseMoveEvent>()}},
        {"right released", WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, 2,
         {type<LuMouseUpEvent>(), type<LuMouseMoveEvent>(), type<LuMouseMoveEvent>()}},
    };
    for (const auto& c : cases) {
        events.clear();
        SendMessageW(hwnd, c.press, HTNOWHERE, pack(Left + 3, Top + 3));
        // Forgets the press itself, which is two events for a double click, so that events[0]
        // below is the release, real or stood in for.
        events.clear();
        if (c.release)
            SendMessageW(hwnd, c.release, HTNOWHERE, pack(Left + 3, Top + 3));
        // After a press without a release, this first move arrives as the release instead of as a
        // move, and only the second one gives a move event: two events for two moves. After a real
        // release both moves come through, which makes three.
        SendMessageW(hwnd, WM_NCMOUSEMOVE, HTNOWHERE, pack(Left + 4, Top + 3));
        SendMessageW(hwnd, WM_NCMOUSEMOVE, HTNOWHERE, pack(Left + 5, Top + 3));
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(events[0].button, c.button) << c.name;
        EXPECT_EQ(events[0].nonClient, 1) << c.name;
        EXPECT_EQ(takeTypes(), c.types) << c.name;
    }
}

TEST_F(HostWindowTest, FirstClientMoveAfterTheFrameIsAnnounced)
{
    SendMessageW(hwnd, WM_NCMOUSEMOVE, HTNOWHERE, pack(Left + 1, Top + 1));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, pack(10, 10));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, pack(11, 10));
    // The announcement comes once, just before the first client move; the second client move
    // follows it without another.
    const Types expected = {type<LuMouseMoveEvent>(), type<LuMouseNcToClientEvent>(), type<LuMouseMoveEvent>(),
                            type<LuMouseMoveEvent>()};
    EXPECT_EQ(takeTypes(), expected);
}

TEST_F(HostWindowTest, HitTestIsCaptionUnlessTheViewAnswers)
{
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, pack(Left + 50, Top + 60)), HTCAPTION);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].screenPos, LuPoint(Left + 50, Top + 60));
    EXPECT_EQ(events[0].windowPos, LuPoint(50, 60));
    // The same point now gives a different result, so the code comes from the view's answer and
    // not from the position.
    recorder->hitTestAnswer = HTCLIENT;
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, pack(Left + 50, Top + 60)), HTCLIENT);
    recorder->hitTestAnswer = HTBOTTOMRIGHT;
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, pack(Left + 299, Top + 199)), HTBOTTOMRIGHT);
}

TEST(LuWindowAdapterTest, HitTestWithoutAViewIsCaption)
{
    // Declared before the window, so it is destroyed after it.
    LuApplication app;
    LuWindow window;
    window.show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(10, 10, 100, 100));
    ASSERT_NE(window.nativeHandle(), nullptr);
    EXPECT_EQ(window.view(), nullptr);
    EXPECT_EQ(SendMessageW(window.nativeHandle(), WM_NCHITTEST, 0, pack(50, 50)), HTCAPTION);
    // Without a view the commands are swallowed and no event is made.
    EXPECT_EQ(SendMessageW(window.nativeHandle(), WM_SYSCOMMAND, 0, 0), 0);
    EXPECT_EQ(SendMessageW(window.nativeHandle(), WM_LBUTTONDOWN, 0, pack(5, 5)), 0);
    EXPECT_EQ(window.adapter()->lastMouseEvent(), nullptr);
    ReleaseCapture();
}

TEST_F(HostWindowTest, ApplicationMessagesReachTheViewAndDefaultUnlessAccepted)
{
    // 0x0401 is WM_USER + 1. Nobody accepts it yet, so the default procedure answers with 0,
    // although the view has still seen the event.
    EXPECT_EQ(SendMessageW(hwnd, 0x0401, 11, 22), 0);
    recorder->acceptWindowEvents = true;
    recorder->windowEventResult = 4242;
    EXPECT_EQ(SendMessageW(hwnd, 0x0401, 11, 22), 4242);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, LuWindowEvent::staticClassRecord());
    EXPECT_EQ(events[0].value, 0x0401);

    // Each of the two calls starts with the flag opposite to the answer it should give: true
    // before the refused message, false before the accepted one.
    bool handled = true;
    recorder->acceptWindowEvents = false;
    view->host()->adapter()->processMessage(0x0401, 0, 0, &handled);
    EXPECT_FALSE(handled);
    recorder->acceptWindowEvents = true;
    view->host()->adapter()->processMessage(0x0401, 0, 0, &handled);
    EXPECT_TRUE(handled);
}

TEST_F(HostWindowTest, CommandsAreHandledOnlyWhenAccepted)
{
    recorder->acceptCommands = true;
    recorder->commandResult = 9;
    // The default procedure would turn SC_CLOSE into a close of the window, so the IsWindow check
    // below shows that it was not reached.
    EXPECT_EQ(SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0), 9);
    EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, 5, 0), 9);
    EXPECT_TRUE(IsWindow(hwnd)) << "an accepted close command does not reach the default procedure";
}

TEST_F(HostWindowTest, MaximisedWindowCoversTheWorkAreaWithTwoPixelsToSpare)
{
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    MINMAXINFO info = {};
    EXPECT_EQ(SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    // The window reaches two pixels past the work area on each side, so the position moves by 2
    // and the size grows by 4. A work area of 1920 x 1040 at (0, 0) gives (-2, -2) and 1924 x
    // 1044.
    EXPECT_EQ(info.ptMaxPosition.x, work.left - 2);
    EXPECT_EQ(info.ptMaxPosition.y, work.top - 2);
    EXPECT_EQ(info.ptMaxSize.x, work.right - work.left + 4);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top + 4);
    // The system also limits a window to its largest tracking size, so a smaller value here would
    // cut the maximised size down.
    EXPECT_EQ(info.ptMaxTrackSize.x, info.ptMaxSize.x);
    EXPECT_EQ(info.ptMaxTrackSize.y, info.ptMaxSize.y);
    EXPECT_TRUE(events.empty());
}

// A monitor left of the primary one has negative screen coordinates.
TEST_F(HostWindowTest, NegativeScreenCoordinatesKeepTheirSign)
{
    // With the origin at (-600, -40), the screen point (-580, -35) is (20, 5) in the window, and
    // the client point (12, 34) is (-588, -6) on the screen. Read as an unsigned word, -590 would
    // be 64946.
    view->host()->setGeometry(LuRect::fromPosSize(-600, -40, 300, 200));
    events.clear();
    SendMessageW(hwnd, WM_NCHITTEST, 0, pack(-590, -30));
    SendMessageW(hwnd, WM_NCMOUSEMOVE, HTCAPTION, pack(-580, -35));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, pack(12, 34));
    // Hit test, non-client move, the announcement of the client area, client move.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].screenPos, LuPoint(-590, -30));
    EXPECT_EQ(events[0].windowPos, LuPoint(10, 10));
    EXPECT_EQ(events[1].screenPos, LuPoint(-580, -35));
    EXPECT_EQ(events[1].windowPos, LuPoint(20, 5));
    EXPECT_EQ(events[3].screenPos, LuPoint(-588, -6));
}

TEST_F(HostWindowTest, ShowAndResizeReachTheViewWithTheirWords)
{
    view->show(SW_HIDE, LuRect::fromPosSize(Left, Top, 300, 200));
    view->show(SW_SHOWNA, LuRect::fromPosSize(Left, Top, 300, 200));
    SendMessageW(hwnd, WM_SIZE, SIZE_MAXIMIZED, pack(300, 200));
    std::vector<int64_t> shows;
    // No size message uses -1, so the check fails if no resize event arrives. Later resize events
    // overwrite earlier ones, which leaves the one sent last.
    int64_t sizeType = -1;
    for (const RecordedEvent& e : events) {
        if (e.type == LuWinOnShowEvent::staticClassRecord())
            shows.push_back(e.value);
        if (e.type == LuResizeEvent::staticClassRecord())
            sizeType = e.value;
    }
    EXPECT_EQ(shows, (std::vector<int64_t> {SW_HIDE, SW_SHOWNA}));
    EXPECT_EQ(sizeType, SIZE_MAXIMIZED);
}

TEST_F(HostWindowTest, DroppedFilesAreReleasedAndIgnored)
{
    // GHND zeroes the block, so the four characters after the header are an empty, properly ended
    // list of names.
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + 4 * sizeof(wchar_t));
    ASSERT_NE(drop, nullptr);
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    // The names start right behind the header, as an offset from the start of the block; fWide
    // marks them as wide characters.
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    GlobalUnlock(drop);
    // The block is not freed here: the window that receives WM_DROPFILES is the one to release the
    // handle.
    EXPECT_EQ(SendMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0), 0);
    EXPECT_TRUE(events.empty());
}

} // namespace
