// Widgets in a frame window on the real display: the scroll bar's thumb dragged with the X
// pointer moves the content by the matching amount, and the title bar's buttons change the
// native window's state.
#include "tests/screen/ScreenChannel.h"

#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuColumnPositioner.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuScrollArea.h"
#include "gui/widgets/LuScrollBar.h"
#include "gui/widgets/LuTitleBar.h"
#include "gui/window/LuFrameWindow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>

namespace {

class WidgetsOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(channel.move(5, 5)) << channel.lastError();
        frame = new LuFrameWindow;
        frameRef = frame;
        frame->setTitle(LuString::fromUtf16(L"Widgets on screen"));
        frame->setAttribute(LuFrameWindow::Resizable);
        frame->setCentreOnShow(false);
        frame->setGeometry(150, 100, 420, 360);
    }
    void TearDown() override
    {
        delete frameRef.as<LuFrameWindow>();
        pumpFor(50);
    }
    void show()
    {
        frame->show(SW_SHOW);
        hwnd = frame->nativeHandle();
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(pumpUntil([this] { return IsWindowVisible(hwnd) != FALSE; }, 5000));
        pumpFor(300);
    }
    // The screen point of an item's centre.
    POINT screenCentre(LuGraphicsItem* item)
    {
        const LuRectF r = item->sceneBoundingRect();
        const LuPointF inWindow = frame->view()->mapToWindow(LuPointF(r.x + r.width / 2, r.y + r.height / 2));
        RECT rc = {};
        GetWindowRect(hwnd, &rc);
        return POINT{rc.left + LONG(std::lround(inWindow.x)), rc.top + LONG(std::lround(inWindow.y))};
    }
    void clickByMessages(LuGraphicsItem* item)
    {
        const LuRectF r = item->sceneBoundingRect();
        const LuPointF p = frame->view()->mapToWindow(LuPointF(r.x + r.width / 2, r.y + r.height / 2));
        const LPARAM at = MAKELPARAM(int(std::lround(p.x)), int(std::lround(p.y)));
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, at);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
    }
    bool clickAt(LuGraphicsItem* item)
    {
        const POINT p = screenCentre(item);
        if (!channel.move(p.x, p.y))
            return false;
        pumpFor(50);
        return channel.press() && channel.release();
    }

    ScreenChannel channel;
    LuFrameWindow* frame = nullptr;
    LuWeakRef frameRef;
    HWND hwnd = nullptr;
};

TEST_F(WidgetsOnScreenTest, DraggingTheThumbMovesTheContentByTheMatchingAmount)
{
    auto* area = new LuScrollArea(frame);
    area->setGeometry(LuRectF(40, 60, 200, 250));
    auto* content = new LuGraphicsRectItem(nullptr, nullptr, LuColor(60, 120, 210, 255));
    content->resize(150, 1250);
    area->setContentItem(content);
    LuScrollBar* bar = area->verticalBar();
    ASSERT_NE(bar, nullptr);
    show();

    const double travel = bar->travel();
    ASSERT_GT(travel, 100);
    const POINT start = screenCentre(bar->thumb());
    ASSERT_TRUE(channel.move(start.x, start.y)) << channel.lastError();
    pumpFor(100);
    ASSERT_TRUE(channel.press()) << channel.lastError();
    pumpFor(50);
    // In steps, as a hand moves it.
    for (int dy = 10; dy <= 60; dy += 10) {
        ASSERT_TRUE(channel.move(start.x, start.y + dy)) << channel.lastError();
        pumpFor(30);
    }
    ASSERT_TRUE(channel.release()) << channel.lastError();
    ASSERT_TRUE(pumpUntil([&] { return std::fabs(bar->value() - 60 / travel) < 1e-6; }, 3000))
        << "value " << bar->value() << ", expected " << 60 / travel;
    EXPECT_NEAR(bar->thumb()->y(), 60, 1e-6);
    EXPECT_NEAR(content->y(), (250 - 1250) * (60 / travel), 1e-6);
}

TEST_F(WidgetsOnScreenTest, TheTitleBarButtonsMaximiseRestoreMinimiseAndClose)
{
    auto* bar = new LuTitleBar(frame);
    show();

    ASSERT_TRUE(clickAt(bar->maximizeButton())) << channel.lastError();
    EXPECT_TRUE(pumpUntil([this] { return IsZoomed(hwnd) != FALSE; }, 3000)) << "not maximised";
    pumpFor(200);
    // Without a window manager Wine's X11 driver now and then leaves a maximised window's X
    // window at its old size (the window reports 1028x772, the screen shows 420x360), so the
    // pointer could miss the restore button; its click goes through the window's own mouse
    // messages instead.
    clickByMessages(bar->restoreButton());
    EXPECT_TRUE(pumpUntil([this] { return IsZoomed(hwnd) == FALSE; }, 3000)) << "not restored";
    pumpFor(200);
    ASSERT_TRUE(clickAt(bar->minimizeButton())) << channel.lastError();
    EXPECT_TRUE(pumpUntil([this] { return IsIconic(hwnd) != FALSE; }, 3000)) << "not minimised";
    ShowWindow(hwnd, SW_RESTORE);
    pumpFor(300);
    ASSERT_TRUE(clickAt(bar->closeButton())) << channel.lastError();
    EXPECT_TRUE(pumpUntil([this] { return IsWindow(hwnd) == FALSE; }, 3000)) << "not closed";
}

} // namespace
