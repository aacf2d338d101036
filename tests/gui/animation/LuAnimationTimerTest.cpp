#include "gui/animation/LuAnimationTimer.h"

#include "gui/animation/LuPropertyAnimation.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsItem.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Dispatches messages until done() holds or the bound runs out; true when done() held.
bool pumpUntil(const std::function<bool()>& done, DWORD boundMs = 3000)
{
    const ULONGLONG deadline = GetTickCount64() + boundMs;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

bool contains(const std::vector<LuAbstractAnimation*>& list, const LuAbstractAnimation* a)
{
    return std::find(list.begin(), list.end(), a) != list.end();
}

class Counter : public LuAbstractAnimation {
protected:
    void updateCurrentTime(int) override {}
};

TEST(LuAnimationTimer, FadeRunsInRealTimeAndIsDeletedWhenStopped)
{
    LuGraphicsItem item;
    auto* fade = new LuPropertyAnimation;
    fade->setTargetItem(&item);
    fade->setPropertyName(LuString::fromUtf8("opacity"));
    fade->setStartValue(LuVariant(0.0));
    fade->setEndValue(LuVariant(1.0));
    fade->setEasingCurve(LuEasingCurve(LuEasingCurve::EaseQuadInOut));
    fade->setDuration(150);
    LuWeakRef ref(fade);
    const ULONGLONG started = GetTickCount64();
    fade->start(LuAbstractAnimation::DeleteWhenStopped);
    EXPECT_EQ(item.opacity(), 0.0);
    LuAnimationTimer* timer = LuAnimationTimer::instance();
    EXPECT_TRUE(contains(timer->waitingAnimations(), fade));

    ASSERT_TRUE(pumpUntil([&] { return !ref.isAlive(); }));
    // The fade took its duration in real time (the clock and this bound read the same tick
    // count), ended exactly on the end value, and the timer let go of it.
    EXPECT_GE(GetTickCount64() - started, 150u);
    EXPECT_EQ(item.opacity(), 1.0);
    EXPECT_TRUE(item.animations().empty());
    EXPECT_TRUE(timer->runningAnimations().empty());
    EXPECT_TRUE(pumpUntil([&] { return !timer->isTicking(); }));
}

TEST(LuAnimationTimer, AnimationEndingDuringATickDoesNotHoldBackTheNextOne)
{
    Counter shortOne;
    Counter first;
    Counter last;
    shortOne.setDuration(1);
    first.setDuration(100000);
    last.setDuration(100000);
    shortOne.start();
    first.start();
    last.start();
    ASSERT_TRUE(pumpUntil([&] { return shortOne.state() == LuAbstractAnimation::Stopped; }));
    ASSERT_TRUE(pumpUntil([&] { return last.totalCurrentTime() >= 50; }));
    // Both long animations got every tick's time, including the tick the short one ended on.
    EXPECT_EQ(first.totalCurrentTime(), last.totalCurrentTime());
    LuAnimationTimer* timer = LuAnimationTimer::instance();
    EXPECT_FALSE(contains(timer->runningAnimations(), &shortOne));
    EXPECT_TRUE(contains(timer->runningAnimations(), &first));
    first.stop();
    last.stop();
    EXPECT_TRUE(timer->runningAnimations().empty());
    EXPECT_TRUE(pumpUntil([&] { return !timer->isTicking(); }));
}

} // namespace
