// Re-layout of a column of 1,000 and of 10,000 children after one child in the middle changes
// height: time per re-layout and the ratio between the sizes (linear growth is 10).
#include "bench/BenchClock.h"
#include "gui/scene/LuColumnPositioner.h"
#include "gui/scene/LuGraphicsItem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Best milliseconds per re-layout (the machine is shared: the least disturbed run) over `runs` height changes of the middle child.
double relayoutMs(int children, int runs)
{
    LuColumnPositioner column;
    column.setSpacing(2);
    std::vector<LuGraphicsItem*> items;
    for (int i = 0; i < children; ++i) {
        auto* child = new LuGraphicsItem(&column);
        child->resize(100, 12);
        items.push_back(child);
    }
    LuGraphicsItem* middle = items[items.size() / 2];
    const double expected = (children - 1) * 14.0 + 12;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t0 = benchSeconds();
        middle->setHeight(i % 2 ? 12 : 13);
        times.push_back((benchSeconds() - t0) * 1000.0);
    }
    middle->setHeight(12);
    if (column.height() != expected)
        std::printf("column of %d: height %.0f, expected %.0f: WRONG LAYOUT\n", children, column.height(), expected);
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main()
{
    const double small = relayoutMs(1000, 200);
    const double large = relayoutMs(10000, 100);
    const double ratio = large / small;
    std::printf("column re-layout after one child's height changes, best of runs: 1,000 children %.3f ms, "
                "10,000 children %.3f ms, ratio %.2f\n",
                small, large, ratio);
    std::printf("target: ratio <= 12 %s\n", ratio <= 12 ? "met" : "MISSED");
    return 0;
}
