/*
 * Runs LuTimer against the Win32 message loop: a test connects a TickCounter to the timeout
 * signal, starts the timer, pumps messages and then reads the tick count. Running timers are
 * registered by id with a single service, which keeps a hidden window for as long as at least one
 * timer runs. This state is shared by the whole process, so the fixture first flushes the deferred
 * deleter and requires that no timer is running.
 */
#include "CoreTestPump.h"

#include "gui/core/LuDeferredDeleter.h"
#include "gui/core/LuTimer.h"
#include "gui/core/LuTimerServiceWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TickCounter : public LuSlotTarget {
public:
    void onTick() { ++ticks; }
    void stopAfterOne()
    {
        ++ticks;
        timer->stop();
    }
    // Deletes the timer from within its own timeout signal. The pointer is cleared so that the
    // delete at the end of the test does nothing.
    void deleteTimer()
    {
        ++ticks;
        delete timer;
        timer = nullptr;
    }
    int ticks = 0;
    LuTimer* timer = nullptr;
};

class LuTimerTest : public ::testing::Test {
protected:
    // The deferred deleter's timer would keep the service window alive.
    void SetUp() override
    {
        LuDeferredDeleter::instance().flushAll();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a
        // foreign timer in the service.
        ASSERT_EQ(service().runningCount(), 0);
    }
    static LuTimerServiceWindow& service() { return LuTimerServiceWindow::instance(); }
};

std::wstring className(HWND hwnd)
{
    // The buffer is zeroed, so a failed call yields an empty string and not garbage.
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

} // namespace

TEST_F(LuTimerTest, TicksArriveThroughTheMessageLoop)
{
    LuTimer timer;
    TickCounter counter;
    timer.timeout.connect(&counter, &TickCounter::onTick);
    EXPECT_FALSE(timer.isActive());
    // An id and an interval of -1 both mean that the timer is not running.
    EXPECT_EQ(timer.timerId(), -1);
    EXPECT_EQ(timer.interval(), -1);

    int id = timer.start(10);
    EXPECT_GT(id, 0);
    EXPECT_EQ(timer.timerId(), id);
    EXPECT_EQ(timer.interval(), 10);
    EXPECT_EQ(service().timerForId(id), &timer);
    EXPECT_TRUE(pumpUntil([&] { return counter.ticks >= 3; }));

    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), -1);
    // The wait above ends at three ticks or more, so the count at this moment is the baseline, not
    // a fixed number.
    int ticks = counter.ticks;
    pumpFor(40);
    EXPECT_EQ(counter.ticks, ticks);
}

TEST_F(LuTimerTest, StartWithTheSameIntervalKeepsTheTimerAndAnotherRestartsIt)
{
    LuTimer timer;
    int id = timer.start(16);
    ASSERT_GT(id, 0);
    // Zero here means that nothing was started anew, because the timer already runs at 16 ms; its
    // id stays valid.
    EXPECT_EQ(timer.start(16), 0);
    EXPECT_EQ(timer.timerId(), id);

    int restarted = timer.start(30);
    EXPECT_GT(restarted, 0);
    EXPECT_NE(restarted, id);
    EXPECT_EQ(timer.interval(), 30);
    EXPECT_EQ(service().timerForId(id), nullptr);
    EXPECT_EQ(service().timerForId(restarted), &timer);
    EXPECT_EQ(service().runningCount(), 1);
}

TEST_F(LuTimerTest, ServiceWindowLivesExactlyWhileATimerRuns)
{
    EXPECT_EQ(service().hwnd(), nullptr);
    LuTimer a;
    LuTimer b;
    a.start(20);
    HWND first = service().hwnd();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(className(first), L"LuTimerServiceWindow");
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_TRUE(GetWindowLongW(first, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(GetClassLongW(first, GCL_STYLE), 0x000Bu);

    b.start(20);
    EXPECT_EQ(service().hwnd(), first);
    a.stop();
    EXPECT_EQ(service().hwnd(), first);
    b.stop();
    EXPECT_EQ(service().hwnd(), nullptr);
    EXPECT_FALSE(IsWindow(first));

    // The window is made again on demand after it was destroyed. Windows may reuse handle values,
    // so the new handle is not compared with the old one.
    a.start(20);
    EXPECT_NE(service().hwnd(), nullptr);
    EXPECT_TRUE(IsWindow(service().hwnd()));
}

TEST_F(LuTimerTest, DestroyedRunningTimerLeavesTheServiceAndGetsNoTicks)
{
    TickCounter counter;
    auto timer = std::make_unique<LuTimer>();
    timer->timeout.connect(&counter, &TickCounter::onTick);
    int id = timer->start(5);
    ASSERT_GT(id, 0);
    // The timer is destroyed without a stop(), so its destructor has to take it out of the
    // service.
    timer.reset();
    EXPECT_EQ(service().timerForId(id), nullptr);
    EXPECT_EQ(service().runningCount(), 0);

    // Keep the loop busy with another timer for a while.
    LuTimer other;
    TickCounter otherCounter;
    other.timeout.connect(&otherCounter, &TickCounter::onTick);
    other.start(5);
    EXPECT_TRUE(pumpUntil([&] { return otherCounter.ticks >= 4; }));
    EXPECT_EQ(counter.ticks, 0);
}

TEST_F(LuTimerTest, IdsKeepIncreasingAndAreNeverShared)
{
    LuTimer a;
    LuTimer b;
    LuTimer c;
    int idA = a.start(50);
    int idB = b.start(50);
    EXPECT_GT(idB, idA);
    a.stop();
    int idC = c.start(50);
    EXPECT_GT(idC, idB);
    // The interval is the same as before, but the timer was stopped in between, so this is a real
    // start with a new id and not the zero of a repeated start.
    int idA2 = a.start(50);
    EXPECT_GT(idA2, idC);
    EXPECT_EQ(service().runningCount(), 3);
}

TEST_F(LuTimerTest, CallbackMayStopOrDeleteItsOwnTimer)
{
    struct Case {
        void (TickCounter::*callback)();
        const char* what;
    } cases[] = {
        { &TickCounter::stopAfterOne, "stop" },
        { &TickCounter::deleteTimer, "delete" },
    };
    for (const Case& c : cases) {
        TickCounter counter;
        counter.timer = new LuTimer;
        LuTimer* timer = counter.timer;
        timer->timeout.connect(&counter, c.callback);
        timer->start(5);
        EXPECT_TRUE(pumpUntil([&] { return counter.ticks >= 1; })) << c.what;
        // 40 ms spans several 5 ms periods, so a timer that survived its callback would show up as
        // a second tick.
        pumpFor(40);
        EXPECT_EQ(counter.ticks, 1) << c.what;
        EXPECT_EQ(service().runningCount(), 0) << c.what;
        // Frees the timer in the stop case; in the delete case the pointer is already null.
        delete counter.timer;
    }
}

TEST_F(LuTimerTest, ServiceMessageHandling)
{
    bool handled = false;
    // A tick for an id that is not running.
    EXPECT_EQ(service().handleMessage(WM_TIMER, 987654, 0, &handled), 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(service().handleMessage(WM_DESTROY, 0, 0, &handled), 1);
    EXPECT_TRUE(handled);
    EXPECT_EQ(service().handleMessage(WM_NCDESTROY, 0, 0, &handled), 0);
    EXPECT_TRUE(handled);
    // The flag is still true from the calls before, so the check below shows that the service
    // itself writes false for a message it does not handle.
    service().handleMessage(WM_PAINT, 0, 0, &handled);
    EXPECT_FALSE(handled);
}

TEST_F(LuTimerTest, ParentDeletesItsTimer)
{
    auto* parent = new LuObject;
    auto* timer = new LuTimer(parent);
    int id = timer->start(20);
    ASSERT_GT(id, 0);
    // The parent deletes the running timer as its child. It was the last one running, so the
    // service window goes as well.
    delete parent;
    EXPECT_EQ(service().timerForId(id), nullptr);
    EXPECT_EQ(service().hwnd(), nullptr);
}
