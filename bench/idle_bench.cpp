// A shown window with nothing changing: the process's CPU time over 10 s of the application's
// message loop, after a hover fade has run to its end (no timer may keep running once its work
// is done). The baseline is the same 10 s of a bare native window and message loop.
#include "bench/BenchClock.h"
#include "bench/BenchWindow.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/window/LuApplication.h"

#include <cstdio>
#include <thread>

namespace {

// Sets both how long each loop runs and the divisor of the reported share, so the two windows are
// measured over the same span.
constexpr int kSeconds = 10;

// Adds the kernel and user time of all the process's threads since it started. A single reading
// therefore includes setup work, and only the difference between two readings describes the loop.
double processCpuMs()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // A FILETIME counts 100 ns units in two 32-bit halves. The high half is widened before the
    // shift so its bits aren't lost; 156,250 units come out as 15.625 ms.
    auto ms = [](const FILETIME& t) { return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

// Ends this thread's message loop after the given time, from another thread.
std::thread quitLater(int seconds)
{
    // Read on the calling thread: inside the lambda the same call would give the id of the
    // sleeping thread. The caller must join the returned thread, because destroying a joinable
    // std::thread terminates the process.
    const DWORD loopThread = GetCurrentThreadId();
    return std::thread([loopThread, seconds] {
        Sleep(DWORD(seconds) * 1000);
        PostThreadMessageW(loopThread, WM_QUIT, 0, 0);
    });
}

// Returns the CPU milliseconds used, or -1 if the window could not be shown, in which case
// wallSeconds is left untouched.
double frameworkIdleMs(double* wallSeconds)
{
    BenchWindow window;
    auto* panel = new LuGraphicsRectItem(nullptr, &window.scene, LuColor(240, 240, 240));
    panel->setGeometry(LuRectF(0, 0, 538, 342));
    auto* title = new LuGraphicsPixmapItem(panel);
    title->setImageName(LuString::fromUtf16(L"uninstall:title.png"));
    title->setPos(10, 10);
    auto* button = new LuGraphicsFrameItem(panel);
    button->setMargins(LuMargins(15, 0, 15, 0));
    button->setImageName(LuGraphicsFrameItem::NormalLayer, LuString::fromUtf16(L"uninstall:button_normal.png"));
    button->setImageName(LuGraphicsFrameItem::HoverLayer, LuString::fromUtf16(L"uninstall:button_hover.png"));
    button->setGeometry(LuRectF(210, 252, 90, 30));
    if (!window.show(538, 342))
        return -1;
    button->setHovered(true); // a 150 ms fade, then nothing more to do
    // Pumps well past the 150 ms fade, so that its timer and paint work is over before the first
    // CPU reading.
    BenchWindow::pump(1000);

    std::thread quit = quitLater(kSeconds);
    const double before = processCpuMs(), start = benchSeconds();
    LuApplication::instance()->run();
    const double used = processCpuMs() - before;
    *wallSeconds = benchSeconds() - start;
    quit.join();
    return used;
}

LRESULT CALLBACK bareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

double bareIdleMs(double* wallSeconds)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = bareProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"IdleBenchBare";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"bare", WS_POPUP, 40, 40, 538, 342, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // The same settling second as the framework window gets, which keeps creation and first
    // messages out of the reading.
    BenchWindow::pump(1000);
    std::thread quit = quitLater(kSeconds);
    const double before = processCpuMs(), start = benchSeconds();
    MSG msg;
    // GetMessageW gives 0 for the posted WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    const double used = processCpuMs() - before;
    *wallSeconds = benchSeconds() - start;
    quit.join();
    DestroyWindow(hwnd);
    return used;
}

} // namespace

int main()
{
    LuApplication application;
    LuAssignLib::instance()->setAssign(LuString::fromUtf16(L"uninstall"), LuString::fromUtf16(L"dll:///res"));
    registerAppPack();
    double frameworkWall = 0, bareWall = 0;
    const double framework = frameworkIdleMs(&frameworkWall);
    const double bare = bareIdleMs(&bareWall);
    if (framework < 0) {
        std::printf("no host window\n");
        return 1;
    }
    // Uses the nominal 10,000 ms, not the measured wall time: 50 ms of CPU gives 0.50 %.
    const double share = framework / (kSeconds * 1000.0) * 100.0;
    std::printf("idle: shown framework window %.1f ms CPU in %.1f s (%.2f%% of one core); bare window %.1f ms CPU "
                "in %.1f s (process times tick in 10 ms steps here)\n",
                framework, frameworkWall, share, bare, bareWall);
    std::printf("target: <= 1%% of one core %s\n", share <= 1.0 ? "met" : "MISSED");
    return 0;
}
