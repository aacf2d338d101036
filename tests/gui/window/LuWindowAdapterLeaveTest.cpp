// The pointer leaving a window from a hovered widget: the window asks for WM_MOUSELEAVE on its
// client moves, and the leave ends the widget's hover and gives back the cursor it pushed.
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuCursorManager.h"
#include "gui/window/LuFrameWindow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

namespace {

void drainMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Runs the thread's messages until done() or the bound.
template<class Done>
bool pumpUntil(Done done, int timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + ULONGLONG(timeoutMs);
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        drainMessages();
    }
    return true;
}

// A frame window of 300 x 200 near the screen's bottom-right corner, with a movable widget
// (hand cursor on hover) at (40, 40) of the window item, 80 x 30. The pointer this test moves is
// the prefix's one: there it stays off the centred windows of test programs running beside it.
class WindowAdapterLeaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer stays where an earlier test process left it: away from the window.
        SetCursorPos(5, 5);
        app.reset(new LuApplication);
        frame = new LuFrameWindow;
        widget = new LuWidgetItem(frame);
        widget->LuGraphicsItem::setGeometry(LuRectF(40, 40, 80, 30));
        widget->setFlag(LuGraphicsItem::ItemIsMovable);
        frame->setCentreOnShow(false);
        frame->setGeometry(GetSystemMetrics(SM_CXSCREEN) - 160, GetSystemMetrics(SM_CYSCREEN) - 100, 300, 200);
        frame->show(SW_SHOWNOACTIVATE);
        hwnd = frame->nativeHandle();
        ASSERT_NE(hwnd, nullptr);
        drainMessages();
        cursorDepth = LuCursorManager::instance().stackDepth();
    }

    void TearDown() override
    {
        ReleaseCapture();
        delete frame;
        app.reset();
        drainMessages();
    }

    POINT screenCentre() const
    {
        const LuRectF g = widget->sceneBoundingRect();
        const LuPoint at = frame->view()->mapToWindow(LuPoint(int(g.x + g.width / 2), int(g.y + g.height / 2)));
        POINT p = {at.x, at.y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    // A client move over the widget's centre, sent as the system would.
    void moveOverWidget()
    {
        const LuRectF g = widget->sceneBoundingRect();
        const LuPoint at = frame->view()->mapToWindow(LuPoint(int(g.x + g.width / 2), int(g.y + g.height / 2)));
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }

    std::unique_ptr<LuApplication> app;
    LuFrameWindow* frame = nullptr;
    LuWidgetItem* widget = nullptr;
    HWND hwnd = nullptr;
    int cursorDepth = 0;
};

// One test: the pointer is shared by every process of the prefix, and tests of one program
// run one at a time.
TEST_F(WindowAdapterLeaveTest, AClientMoveAsksForTheLeaveWhichEndsTheHoverAndPopsTheCursor)
{
    // A move with the pointer over the widget asks for the leave (Wine takes no request while
    // the pointer is elsewhere; Windows posts the leave at once then)...
    const POINT centre = screenCentre();
    SetCursorPos(centre.x, centre.y);
    moveOverWidget();
    ASSERT_EQ(widget->state(), LuWidgetItem::StateHover);
    ASSERT_EQ(LuCursorManager::instance().stackDepth(), cursorDepth + 1);
    TRACKMOUSEEVENT query = {};
    query.cbSize = sizeof(query);
    query.dwFlags = TME_QUERY;
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, hwnd);
    EXPECT_TRUE(query.dwFlags & TME_LEAVE);

    // ...which the system posts once the pointer has gone; the message loop alone runs.
    SetCursorPos(5, 5);
    EXPECT_TRUE(pumpUntil([this] { return widget->state() == LuWidgetItem::StateNormal; }, 3000))
        << "no leave arrived";
    EXPECT_EQ(LuCursorManager::instance().stackDepth(), cursorDepth);

    // The leave itself, with the pointer away: hover ends unless a press holds the mouse.
    struct Case {
        const char* what;
        bool captured;
        bool hoverEnds;
    };
    const Case cases[] = {
        {"pointer gone elsewhere", false, true},
        {"a press holds the mouse", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCursorPos(5, 5);
        moveOverWidget();
        ASSERT_EQ(widget->state(), LuWidgetItem::StateHover);
        ASSERT_EQ(LuCursorManager::instance().stackDepth(), cursorDepth + 1);
        if (c.captured)
            SetCapture(hwnd);

        SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(widget->state() == LuWidgetItem::StateNormal, c.hoverEnds);
        EXPECT_EQ(LuCursorManager::instance().stackDepth(), c.hoverEnds ? cursorDepth : cursorDepth + 1);

        // The next case starts without hover.
        ReleaseCapture();
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(250, 150));
        ASSERT_EQ(widget->state(), LuWidgetItem::StateNormal);
        ASSERT_EQ(LuCursorManager::instance().stackDepth(), cursorDepth);
    }
}

} // namespace
