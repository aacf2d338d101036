// Hover fade of a 90 x 30 push button in a 538 x 342 frame window: the pointer moves onto the
// button (a 150 ms fade-in) and off it (a 380 ms fade-out) through the window's messages. Counts
// the paints against the 16 ms ticks the fade lasted, and times each paint message (the view
// drawing the dirty area and the layered window update) against a full repaint of the window
// along the same path, measured in the same run.
#include "bench/BenchClock.h"
#include "bench/BenchWindow.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/scene/LuPainter.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuFrameWindow.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Every paint message of the window, timed: the window procedure is wrapped.
WNDPROC g_windowProc = nullptr;
std::vector<double> g_paintMs;

LRESULT CALLBACK timingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CallWindowProcW(g_windowProc, hwnd, message, wParam, lParam);
    const double t0 = benchSeconds();
    const LRESULT result = CallWindowProcW(g_windowProc, hwnd, message, wParam, lParam);
    g_paintMs.push_back((benchSeconds() - t0) * 1000.0);
    return result;
}

struct Fade {
    int frames;
    double ticks; // 16 ms ticks in the time the fade ran
    double medianMs;
};

// Moves the pointer to the point and runs the loop until the hover layer's fade has finished.
Fade fadeAfterMove(HWND hwnd, const LuPoint& point, LuGraphicsFrameItem* background)
{
    g_paintMs.clear();
    const double t0 = benchSeconds();
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    LuGraphicsMarginsPixmapItem* hover = background->layer(LuGraphicsFrameItem::HoverLayer);
    const ULONGLONG limit = GetTickCount64() + 3000;
    while (hover && !hover->animations().empty() && GetTickCount64() < limit)
        BenchWindow::pump(1);
    const double seconds = benchSeconds() - t0;
    BenchWindow::pump(50); // the last batch of the scene
    return {int(g_paintMs.size()), seconds / 0.016, benchMedian(g_paintMs)};
}

} // namespace

int main()
{
    LuApplication application;
    LuAssignLib::instance()->setAssign(LuString::fromUtf16(L"uninstall"), LuString::fromUtf16(L"dll:///res"));
    registerAppPack();
    LuFrameWindow window;
    window.setGeometry(60, 60, 538, 342);
    auto* button = new LuPushButton(&window);
    button->setNormalImage(LuString::fromUtf16(L"uninstall:button_normal.png"));
    button->setStateImage(LuWidgetItem::StateHover, LuString::fromUtf16(L"uninstall:button_hover.png"));
    button->setText(LuString::fromUtf16(L"确定"));
    button->setGeometry(LuRectF(210, 252, 90, 30));
    window.show(SW_SHOWNOACTIVATE);
    HWND hwnd = window.nativeHandle();
    if (!hwnd) {
        std::printf("no host window\n");
        return 1;
    }
    g_windowProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(timingProc)));
    BenchWindow::pump(300);

    const LuRectF onButton = button->sceneBoundingRect();
    const LuPoint over(int(onButton.x + onButton.width / 2), int(onButton.y + onButton.height / 2));
    const LuPoint away(over.x, over.y - 100);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(away.x, away.y));
    BenchWindow::pump(100);
    const Fade in = fadeAfterMove(hwnd, over, button->background());
    const Fade out = fadeAfterMove(hwnd, away, button->background());

    g_paintMs.clear();
    LuGraphicsScene* scene = window.graphicsScene();
    for (int i = 0; i < 50; ++i) {
        scene->update(LuRectF(0, 0, 538, 342));
        scene->processUpdates();
        UpdateWindow(hwnd);
    }
    const double fullMs = benchMedian(g_paintMs);

    // Where a fade frame's time goes: the button's area repainted through the window as the
    // fade does it, against the view drawing that area and the whole window into a bitmap.
    g_paintMs.clear();
    for (int i = 0; i < 50; ++i) {
        scene->update(onButton);
        scene->processUpdates();
        UpdateWindow(hwnd);
    }
    const double buttonMs = benchMedian(g_paintMs);
    LuBitmapSurface surface(LuPoint(538, 342));
    auto drawMs = [&](const LuRectF& area) {
        std::vector<double> times;
        for (int i = 0; i < 30; ++i) {
            const double t0 = benchSeconds();
            LuPainter painter(&surface);
            window.view()->drawViewPort(&painter, area);
            times.push_back((benchSeconds() - t0) * 1000.0);
        }
        return benchMedian(times);
    };
    const double drawButton = drawMs(onButton);
    const double drawAll = drawMs(LuRectF(0, 0, 538, 342));

    std::printf("fade-in 150 ms: %d frames painted in %.1f ticks of 16 ms, %.3f ms per frame\n", in.frames, in.ticks,
                in.medianMs);
    std::printf("fade-out 380 ms: %d frames painted in %.1f ticks of 16 ms, %.3f ms per frame\n", out.frames,
                out.ticks, out.medianMs);
    const double ratio = std::fmax(in.medianMs, out.medianMs) / fullMs;
    std::printf("full repaint %.3f ms; fade frame / full repaint %.3f\n", fullMs, ratio);
    std::printf("parts: the button's area through the window %.3f ms; drawViewPort of it %.3f ms, of the whole "
                "window %.3f ms\n",
                buttonMs, drawButton, drawAll);
    const bool everyTick = in.frames + 1 >= int(in.ticks) && out.frames + 1 >= int(out.ticks);
    std::printf("target: a frame every tick %s, fade frame <= 0.25 of a full repaint %s\n",
                everyTick ? "met" : "MISSED", ratio <= 0.25 ? "met" : "MISSED");
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(g_windowProc));
    return 0;
}
