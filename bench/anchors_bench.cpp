// Re-layout cost of anchored siblings after a parent resize, for two sizes of the same layout:
// every child spans the parent's width (left and right to the parent, margins 2) and sits
// below its previous sibling (top to that sibling's bottom). Growth should be linear.
#include "base/LuString.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsItem.h"
#include "gui/scene/LuItemChangeListener.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

std::unique_ptr<LuGraphicsItem> buildColumn(int children)
{
    auto parent = std::make_unique<LuGraphicsItem>();
    parent->setGeometry(LuRectF(0, 0, 400, 300));
    LuGraphicsItem* previous = nullptr;
    for (int i = 0; i < children; ++i) {
        auto* child = new LuGraphicsItem(parent.get());
        child->resize(10, 12);
        LuAnchors* a = child->anchors();
        a->setMargins(2);
        a->setLeft(LuAnchorLine(parent.get(), LuAnchorLine::Left));
        a->setRight(LuAnchorLine(parent.get(), LuAnchorLine::Right));
        if (previous)
            a->setTop(LuAnchorLine(previous, LuAnchorLine::Bottom));
        else
            a->setTop(LuAnchorLine(parent.get(), LuAnchorLine::Top));
        previous = child;
    }
    return parent;
}

// Seconds per re-layout: the best of five rounds of `relayouts` resizes each.
double timeRelayout(LuGraphicsItem* parent, int relayouts)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < relayouts; ++i)
            parent->setWidth(i % 2 ? 400 : 500);
        QueryPerformanceCounter(&end);
        best = std::min(best, seconds(start, end) / relayouts);
    }
    return best;
}

// The same parent resize reaching the same number of listeners that do nothing: what the
// item's own notification costs, apart from the anchors.
class IdleListener : public LuItemChangeListener {
public:
    IdleListener() : LuItemChangeListener(GeometryMask | DestroyedMask | PositionMask) {}
    ~IdleListener() override { detachFromAll(); }
};

double timeBareNotification(int listeners, int relayouts)
{
    auto parent = std::make_unique<LuGraphicsItem>();
    parent->setGeometry(LuRectF(0, 0, 400, 300));
    std::vector<std::unique_ptr<IdleListener>> idle;
    for (int i = 0; i < listeners; ++i) {
        idle.push_back(std::make_unique<IdleListener>());
        parent->addChangeListener(idle.back().get());
    }
    return timeRelayout(parent.get(), relayouts);
}

bool laidOut(LuGraphicsItem* parent)
{
    const auto& children = parent->childItems();
    LuGraphicsItem* last = children.back();
    double expectedY = 2 + (children.size() - 1) * 14.0;
    return last->width() == parent->width() - 4 && last->x() == 2 && last->y() == expectedY;
}

} // namespace

int main()
{
    const int sizes[] = { 1000, 10000 };
    const int relayouts[] = { 200, 20 };
    double perRelayout[2] = {};
    for (int s = 0; s < 2; ++s) {
        std::unique_ptr<LuGraphicsItem> parent = buildColumn(sizes[s]);
        perRelayout[s] = timeRelayout(parent.get(), relayouts[s]);
        std::printf("anchors: %5d siblings: %10.1f us per re-layout (%.3f us per sibling)%s\n", sizes[s],
                    perRelayout[s] * 1e6, perRelayout[s] * 1e6 / sizes[s],
                    laidOut(parent.get()) ? "" : "  LAYOUT WRONG");
    }
    double ratio = perRelayout[1] / perRelayout[0];
    std::printf("anchors: 10000 / 1000 ratio %.2f (target at most 12): %s\n", ratio,
                ratio <= 12 ? "ok" : "TOO SLOW");

    double bare[2] = {};
    for (int s = 0; s < 2; ++s) {
        bare[s] = timeBareNotification(sizes[s], relayouts[s]);
        std::printf("notification alone: %5d idle listeners: %10.1f us per resize\n", sizes[s], bare[s] * 1e6);
    }
    std::printf("notification alone: 10000 / 1000 ratio %.2f\n", bare[1] / bare[0]);
    double own[2] = { perRelayout[0] - bare[0], perRelayout[1] - bare[1] };
    std::printf("anchors less notification: %.1f us and %.1f us, ratio %.2f\n", own[0] * 1e6, own[1] * 1e6,
                own[1] / own[0]);
    return 0;
}
