// Mouse moves through a real host window: 10,000 WM_MOUSEMOVE messages into the window
// adapter, view, scene and items, into scenes of 1,000 and of 10,000 hover-accepting items in a
// grid over the 538 x 342 window (an empty scene gives the fixed cost of a move). The same
// path of points for each; the ratio between the two sizes shows how the cost grows.
#include "bench/BenchClock.h"
#include "bench/BenchWindow.h"
#include "gui/core/LuDefaultItemEventHandler.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/window/LuApplication.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 538;
constexpr int kHeight = 342;
constexpr int kMoves = 10000;

struct Result {
    double microsecondsPerMove;
    int hovered; // moves that ended over an item
};

Result run(int itemCount)
{
    BenchWindow window;
    if (itemCount > 0) {
        const int columns = int(std::ceil(std::sqrt(double(itemCount) * kWidth / kHeight)));
        const int rows = (itemCount + columns - 1) / columns;
        const double w = double(kWidth) / columns, h = double(kHeight) / rows;
        for (int i = 0; i < itemCount; ++i) {
            auto* item = new LuGraphicsRectItem(nullptr, &window.scene, LuColor(80, 120, 200));
            item->setGeometry(LuRectF((i % columns) * w, (i / columns) * h, w - 1, h - 1));
            item->setFlag(LuGraphicsItem::ItemAcceptsHoverEvents);
            item->setEventHandler(new LuDefaultItemEventHandler);
        }
    }
    if (!window.show(kWidth, kHeight))
        return {0, 0};
    BenchWindow::pump(100);
    int hovered = 0;
    const double t0 = benchSeconds();
    for (int i = 0; i < kMoves; ++i) {
        const int x = (i * 7) % kWidth, y = (i * 13) % kHeight;
        SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        hovered += window.scene.roleItem(LuGraphicsScene::HoverItemRole) != nullptr;
    }
    const double seconds = benchSeconds() - t0;
    return {seconds * 1e6 / kMoves, hovered};
}

} // namespace

int main()
{
    LuApplication application;
    const Result empty = run(0);
    const Result small = run(1000);
    const Result large = run(10000);
    std::printf("%d mouse moves: empty scene %.1f us/move, 1,000 items %.1f us/move (%d over an item), "
                "10,000 items %.1f us/move (%d over an item)\n",
                kMoves, empty.microsecondsPerMove, small.microsecondsPerMove, small.hovered,
                large.microsecondsPerMove, large.hovered);
    const double ratio = large.microsecondsPerMove / small.microsecondsPerMove;
    std::printf("ratio 10,000 / 1,000 items: %.2f; target <= 12 %s\n", ratio, ratio <= 12 ? "met" : "MISSED");
    return small.hovered > 0 && large.hovered > 0 ? 0 : 2;
}
