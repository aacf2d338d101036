// Scrolling a scroll area whose content is 100 times its viewport by one wheel notch, from the
// wheel to the finished paint through a real host window, against a full repaint of the
// viewport along the same path. Interleaved, 200 of each; the medians are compared.
#include "bench/BenchClock.h"
#include "bench/BenchWindow.h"
#include "gui/core/LuMouseEvent.h"
#include "gui/scene/LuColumnPositioner.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/widgets/LuScrollArea.h"
#include "gui/widgets/LuScrollBar.h"
#include "gui/window/LuApplication.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kViewport = 300;
constexpr int kRuns = 200;

double paintNow(BenchWindow& window)
{
    const double t0 = benchSeconds();
    window.scene.processUpdates();
    UpdateWindow(window.hwnd());
    return (benchSeconds() - t0) * 1000.0;
}

} // namespace

int main()
{
    LuApplication application;
    BenchWindow window;
    auto* area = new LuScrollArea(nullptr, &window.scene);
    area->setGeometry(LuRectF(0, 0, kViewport, kViewport));
    // 100 viewports of stripes, 30 pixels each.
    auto* content = new LuColumnPositioner();
    for (int i = 0; i < 100 * kViewport / 30; ++i) {
        auto* stripe = new LuGraphicsRectItem(content, nullptr, i % 2 ? LuColor(60, 120, 210) : LuColor(230, 235, 240));
        stripe->resize(kViewport - 20, 30);
    }
    area->setContentItem(content);
    LuScrollBar* bar = area->verticalBar();
    if (!bar || !window.show(kViewport, kViewport)) {
        std::printf("no scroll bar or no host window\n");
        return 1;
    }
    BenchWindow::pump(200);
    // A notch is a tenth of the range: a small step keeps the wheel going for all the runs.
    bar->setStep(0.002);

    std::vector<double> wheelTimes, fullTimes;
    double direction = -120;
    for (int i = 0; i < kRuns; ++i) {
        if (bar->value() >= 1)
            direction = 120;
        else if (bar->value() <= 0)
            direction = -120;
        const double t0 = benchSeconds();
        LuMouseWheelEvent wheel;
        wheel.delta = direction;
        wheel.targetResolved = 1;
        window.scene.sendEventTo(bar, &wheel);
        paintNow(window);
        wheelTimes.push_back((benchSeconds() - t0) * 1000.0);

        window.scene.update(LuRectF(0, 0, kViewport, kViewport));
        fullTimes.push_back(paintNow(window));
    }
    const double wheelMs = benchMedian(wheelTimes);
    const double fullMs = benchMedian(fullTimes);
    std::printf("one wheel notch on a %dx%d area with %.0f pixels of content, median of %d: %.3f ms; full repaint "
                "of the viewport %.3f ms; ratio %.3f\n",
                kViewport, kViewport, content->height(), kRuns, wheelMs, fullMs, wheelMs / fullMs);
    std::printf("target: ratio <= 1.5 %s\n", wheelMs / fullMs <= 1.5 ? "met" : "MISSED");
    return 0;
}
