#include "app/TavoMainWindow.h"
#include "app/TavoProgressValues.h"
#include "app/TavoPromptListener.h"
#include "app/TavoPromptWindow.h"
#include "app/TavoUninstallUI.h"
#include "gui/core/LuWeakRef.h"
#include "gui/window/LuApplication.h"
#include "gui/widgets/LuProgressBar.h"
#include "tests/app/TavoWindowTestSupport.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGdiplus.h"

#include <gtest/gtest.h>

namespace {

HWND makeWindow()
{
    return CreateWindowExW(0, L"STATIC", L"receiver", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

TEST(TavoUninstallUI, PostedValueReachesTheWindowOnTheHeap)
{
    HWND window = makeWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(TavoUninstallUI::postValue(window, WM_TAVO_PROGRESS, 301.0 / 200.0));
    MSG msg = {};
    ASSERT_TRUE(PeekMessageW(&msg, window, WM_TAVO_PROGRESS, WM_TAVO_PROGRESS, PM_REMOVE));
    double value = 0;
    ASSERT_TRUE(TavoProgressValues::instance().take(msg.lParam, &value));
    EXPECT_DOUBLE_EQ(value, 1.505);
    EXPECT_FALSE(TavoProgressValues::instance().take(msg.lParam, &value)) << "taken once";
    DestroyWindow(window);
}

TEST(TavoUninstallUI, FailedPostIsReported)
{
    HWND window = makeWindow();
    DestroyWindow(window);
    EXPECT_FALSE(TavoUninstallUI::postValue(window, WM_TAVO_PROGRESS, 0.5));
    EXPECT_FALSE(TavoUninstallUI::postValue(nullptr, WM_TAVO_PROGRESS, 0.5));
    EXPECT_EQ(TavoProgressValues::instance().pendingCount(), 0u) << "a failed post frees its value";
}

// Without windows nothing may land in the calling thread's own queue (a null window handle
// would post there).
TEST(TavoUninstallUI, WithoutWindowsNothingIsPosted)
{
    TavoUninstallUI ui;
    ui.notifyRunning(L"hint");
    ui.closePrompt();
    ui.postProgress(L"item", 1, 200);
    ui.postFinished();
    ui.postFinished(true);
    ui.postCleanEnded();
    MSG msg = {};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 300, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), WM_USER, WM_USER + 300, PM_REMOVE));
}

// The prefix maps "Microsoft YaHei" to an installed family, so the first window chooses it at 12
// points, also when GDI+ was started by someone else first. (Each test is its own process.)
TEST(TavoUninstallUI, FirstWindowChoosesTheDefaultFontEvenWhenGdiplusRuns)
{
    ASSERT_TRUE(LuGdiplus::startup());
    const LuString yahei = LuString::fromUtf16(L"Microsoft YaHei");
    ASSERT_NE(LuFont::defaultFont().family(), yahei);
    {
        LuApplication app;
        TavoUninstallUI ui;
        ui.showProgress();
        EXPECT_EQ(LuFont::defaultFont().family(), yahei);
        EXPECT_EQ(LuFont::defaultFont().pointSize(), 12.0);
    }
    LuGdiplus::shutdown();
}

struct ConfirmCounter : TavoPromptListener {
    void onConfirm() override { ++confirms; }
    int confirms = 0;
};

class TavoUninstallUIWindowTest : public TavoWindowTest {};

TEST_F(TavoUninstallUIWindowTest, ShowPromptMakesTheShownPromptWindowWithTheListener)
{
    ConfirmCounter listener;
    LuWeakRef prompt;
    {
        TavoUninstallUI ui;
        ui.setListener(&listener);
        ui.showPrompt();
        ASSERT_NE(ui.promptWindow(), nullptr);
        EXPECT_EQ(ui.promptWindow()->classRecord(), TavoPromptWindow::staticClassRecord());
        prompt = ui.promptWindow();
        HWND hwnd = ui.promptWindow()->nativeHandle();
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(IsWindowVisible(hwnd));
        ui.showPrompt();
        EXPECT_EQ(ui.promptWindow(), prompt.as<TavoPromptWindow>()) << "one prompt window";

        ui.promptWindow()->onOkClicked(nullptr, nullptr);
        EXPECT_EQ(listener.confirms, 1);
        ui.notifyRunning(L"hint");
        drainWindowMessages();
        EXPECT_EQ(ui.promptWindow()->state(), TavoPromptWindow::RunningPage);
        EXPECT_TRUE(IsWindowVisible(hwnd));
        ui.closePrompt();
        drainWindowMessages();
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_TRUE(prompt.isAlive()) << "closing does not delete the object";
    }
    EXPECT_FALSE(prompt.isAlive()) << "the bridge deletes its window";
}

TEST_F(TavoUninstallUIWindowTest, ShowProgressMakesTheProgressWindowThatThePostsReach)
{
    LuWeakRef progress;
    {
        TavoUninstallUI ui;
        ui.showProgress();
        ASSERT_NE(ui.progressWindow(), nullptr);
        progress = ui.progressWindow();
        EXPECT_TRUE(IsWindowVisible(ui.progressWindow()->nativeHandle()));
        ui.progressWindow()->timer().stop();
        ui.postProgress(L"item", 100, 200);
        drainWindowMessages();
        EXPECT_DOUBLE_EQ(ui.progressWindow()->progressBar()->value(), 0.5);
        ui.postFinished(true);
        drainWindowMessages();
        EXPECT_EQ(ui.progressWindow()->state(), TavoMainWindow::Finished);
    }
    EXPECT_FALSE(progress.isAlive());
}

// Values posted to a window that closed before it read them are freed with the bridge.
TEST_F(TavoUninstallUIWindowTest, ValuesForAClosedWindowLeakNothing)
{
    {
        TavoUninstallUI ui;
        ui.showProgress();
        for (int done = 1; done <= 3; ++done)
            ui.postProgress(L"item", done, 200);
        EXPECT_EQ(TavoProgressValues::instance().pendingCount(), 3u);
        ui.progressWindow()->close();
        drainWindowMessages();
        ui.postProgress(L"item", 4, 200);
    }
    EXPECT_EQ(TavoProgressValues::instance().pendingCount(), 0u);
}

} // namespace
