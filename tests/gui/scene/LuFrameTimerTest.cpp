/*
 * Checks the shared frame timer: items register with a delay, the interval is the shortest time
 * left, and a tick takes that interval off every entry and steps those that ran out. A stepped
 * item has to register again to be stepped later. All tests use the one instance and assert its
 * interval, so each must leave it empty for the next.
 */
#include "gui/scene/LuFrameTimer.h"

#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsFrameItem.h"

#include <gtest/gtest.h>

namespace {

class StepCounter : public LuGraphicsFrameItem {
public:
    explicit StepCounter(int next = 0) : nextDelay(next) {}
    void nextFrame() override
    {
        ++steps;
        // A delay of 0 or less takes the item off the timer, so a counter built with the default
        // is not rescheduled.
        LuFrameTimer::instance().registerItem(this, nextDelay);
    }
    int steps = 0;
    int nextDelay;
};

TEST(LuFrameTimerTest, IntervalIsTheShortestRemainingTime)
{
    LuFrameTimer& timer = LuFrameTimer::instance();
    StepCounter slow;
    StepCounter fast;
    timer.registerItem(&slow, 300);
    EXPECT_EQ(timer.interval(), 300);
    timer.registerItem(&fast, 100);
    EXPECT_EQ(timer.interval(), 100);
    timer.registerItem(&fast, 0); // removes
    EXPECT_FALSE(timer.contains(&fast));
    EXPECT_EQ(timer.interval(), 300);
    timer.registerItem(&slow, -5);
    EXPECT_FALSE(timer.contains(&slow));
    EXPECT_EQ(timer.interval(), 0) << "nothing left to step";
}

TEST(LuFrameTimerTest, TickStepsTheItemsWhoseTimeRanOut)
{
    LuFrameTimer& timer = LuFrameTimer::instance();
    StepCounter a(100);
    StepCounter b(50);
    timer.registerItem(&a, 100);
    timer.registerItem(&b, 250);
    // The interval is the smaller of 100 and 250, so b keeps 250 - 100 = 150 while a steps and
    // registers for a fresh 100.
    timer.tick(); // 100 ms pass
    EXPECT_EQ(a.steps, 1);
    EXPECT_EQ(b.steps, 0);
    EXPECT_EQ(timer.remaining(&a), 100);
    EXPECT_EQ(timer.remaining(&b), 150);
    timer.tick(); // a stepped again; b has 50 ms left, which becomes the interval
    EXPECT_EQ(a.steps, 2);
    EXPECT_EQ(timer.interval(), 50);
    // Only 50 ms pass here, so a, which had 100 left, keeps 50 and is not stepped.
    timer.tick(); // 50 ms pass: b is stepped and gets its next 50 ms
    EXPECT_EQ(a.steps, 2);
    EXPECT_EQ(b.steps, 1);
    EXPECT_EQ(timer.remaining(&a), 50);
    EXPECT_EQ(timer.remaining(&b), 50);
    timer.removeItem(&a);
    timer.removeItem(&b);
}

// Steps once and deletes its partner, which is due on the same tick.
class PartnerDeleter : public LuGraphicsFrameItem {
public:
    void nextFrame() override
    {
        ++s_steps;
        if (!partner)
            return;
        partner->partner = nullptr;
        delete partner;
        partner = nullptr;
    }
    PartnerDeleter* partner = nullptr;
    // Static, because the count has to outlive whichever item is deleted.
    static int s_steps;
};
int PartnerDeleter::s_steps = 0;

TEST(LuFrameTimerTest, AnItemDeletedByAnotherItemsStepOnTheSameTickIsNotStepped)
{
    LuFrameTimer& timer = LuFrameTimer::instance();
    PartnerDeleter::s_steps = 0;
    auto* a = new PartnerDeleter();
    auto* b = new PartnerDeleter();
    a->partner = b;
    b->partner = a;
    timer.registerItem(a, 40);
    timer.registerItem(b, 40);
    LuWeakRef aRef(a);
    LuWeakRef bRef(b);
    timer.tick(); // both due; whichever steps first deletes the other
    EXPECT_EQ(PartnerDeleter::s_steps, 1);
    EXPECT_NE(aRef.isAlive(), bRef.isAlive());
    // The survivor's step registers nothing, so the timer ends up empty.
    EXPECT_EQ(timer.interval(), 0);
    // A step deletes only the partner, so the survivor has to be freed here.
    delete aRef.get();
    delete bRef.get();
}

} // namespace
