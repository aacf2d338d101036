#include "app/TavoUninstallUI.h"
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
    auto value = reinterpret_cast<double*>(msg.lParam);
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(*value, 1.505);
    delete value;
    DestroyWindow(window);
}

TEST(TavoUninstallUI, FailedPostIsReported)
{
    HWND window = makeWindow();
    DestroyWindow(window);
    EXPECT_FALSE(TavoUninstallUI::postValue(window, WM_TAVO_PROGRESS, 0.5));
    EXPECT_FALSE(TavoUninstallUI::postValue(nullptr, WM_TAVO_PROGRESS, 0.5));
}

// Without windows nothing may land in the calling thread's own queue (a null window handle
// would post there).
TEST(TavoUninstallUI, WithoutWindowsNothingIsPosted)
{
    TavoUninstallUI ui;
    ui.showPrompt();
    ui.showProgress();
    ui.notifyRunning(L"hint");
    ui.closePrompt();
    ui.postProgress(L"item", 1, 200);
    ui.postFinished();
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
    TavoUninstallUI ui;
    ui.showProgress();
    EXPECT_EQ(LuFont::defaultFont().family(), yahei);
    EXPECT_EQ(LuFont::defaultFont().pointSize(), 12.0);
    LuGdiplus::shutdown();
}

} // namespace
