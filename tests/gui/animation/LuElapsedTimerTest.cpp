/*
 * Checks that an elapsed timer is valid only while started, that it follows real time, and that
 * its tick extender turns a wrapping 32-bit count into a growing 64-bit one.
 */
#include "gui/animation/LuElapsedTimer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LuElapsedTimer, IsInvalidUntilStartedAndAfterInvalidate)
{
    LuElapsedTimer timer;
    EXPECT_FALSE(timer.isValid());
    timer.start();
    EXPECT_TRUE(timer.isValid());
    timer.invalidate();
    EXPECT_FALSE(timer.isValid());
}

TEST(LuElapsedTimer, MeasuresRealTime)
{
    LuElapsedTimer timer;
    timer.start();
    Sleep(40);
    const int64_t elapsed = timer.elapsed();
    // The tick count moves in steps of 10 to 16 ms.
    EXPECT_GE(elapsed, 20);
    EXPECT_LT(elapsed, 2000);
    // restart() returns the time up to the restart, so it cannot be below the earlier reading.
    EXPECT_GE(timer.restart(), elapsed);
    EXPECT_LT(timer.elapsed(), elapsed);
}

TEST(LuElapsedTimer, TickExtenderCountsWrapsOfThe32BitCount)
{
    struct Step {
        uint32_t tick;
        int64_t expected;
    };
    // One extender takes these in order, since it remembers the last tick. A smaller tick than the
    // last means a wrap and adds 2^32; an equal one, the second 5, does not.
    const std::vector<Step> steps = {
        { 100, 100 },
        { 0xFFFFFFF0u, 0xFFFFFFF0ll },
        { 5, 0x100000005ll },
        { 5, 0x100000005ll },
        { 0xFFFFFFFFu, 0x1FFFFFFFFll },
        { 0, 0x200000000ll },
    };
    LuElapsedTimer::TickExtender extender;
    for (const Step& step : steps)
        EXPECT_EQ(extender.extend(step.tick), step.expected) << "tick " << step.tick;
}

} // namespace
