/*
 * Drives an animation's clock by hand through setCurrentTime() and checks how total time splits
 * into loops, when the state changes, and who still refers to the animation afterwards.
 * RecordingAnimation logs the hooks that the base class calls, and the tests compare those logs
 * with the public state. The second half covers lifetime: animations and graphics items refer to
 * each other, so either may be destroyed first, even from inside a state change. No messages are
 * pumped here, so time moves only where a test sets it.
 */
#include "gui/animation/LuAbstractAnimation.h"

#include "gui/animation/LuAnimationTimer.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuGraphicsItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Records what the base class tells its subclasses.
class RecordingAnimation : public LuAbstractAnimation {
public:
    std::vector<int> times;
    // Each pair holds the new state first and the old one second, as updateState() receives them,
    // so a start reads { Running, Stopped }.
    std::vector<std::pair<State, State>> stateChanges;
    std::vector<LuGraphicsItem*> attached;
    std::vector<LuGraphicsItem*> detached;

protected:
    void updateCurrentTime(int currentTime) override { times.push_back(currentTime); }
    void updateState(State newState, State oldState) override { stateChanges.emplace_back(newState, oldState); }
    void attachedToItem(LuGraphicsItem* item) override { attached.push_back(item); }
    void detachedFromItem(LuGraphicsItem* item) override { detached.push_back(item); }
};

// Searches by address only and never follows the animation pointer.
bool listed(const LuGraphicsItem& item, const LuAbstractAnimation* animation)
{
    const auto& list = item.animations();
    return std::find(list.begin(), list.end(), animation) != list.end();
}

TEST(LuAbstractAnimation, TotalDuration)
{
    struct Case {
        int duration;
        int loops;
        int expected;
    };
    // The total is duration times loops, and -1 loops means endless, which gives -1. A zero
    // duration wins over that: 0 x -1 is 0, because endless repeats of nothing still take no time.
    const Case cases[] = {
        { 100, 1, 100 }, { 100, 3, 300 }, { 100, -1, -1 }, { 0, 5, 0 }, { 0, -1, 0 },
    };
    for (const Case& c : cases) {
        RecordingAnimation a;
        a.setDuration(c.duration);
        a.setLoopCount(c.loops);
        EXPECT_EQ(a.totalDuration(), c.expected) << c.duration << " x " << c.loops;
    }
}

TEST(LuAbstractAnimation, SetCurrentTimeSplitsIntoLoopsAndStopsAtTheEnd)
{
    struct Case {
        int duration;
        int loops;
        int time;
        int total;
        int loop;
        int current;
        bool stops;
    };
    // Times are clamped to 0 and the total, then split by the duration. With 100 x 3, time 250 is
    // loop 2 at 50 and time 200 is loop 2 at 0. The very end is the exception: 300 stays in loop 2
    // at 100 instead of becoming loop 3 at 0, so the final value is the one applied. An endless
    // animation at 1050 is in loop 10 at 50 and keeps running.
    const Case cases[] = {
        { 100, 1, -5, 0, 0, 0, false },
        { 100, 1, 50, 50, 0, 50, false },
        { 100, 1, 100, 100, 0, 100, true },
        { 100, 1, 500, 100, 0, 100, true },
        { 100, 3, 200, 200, 2, 0, false },
        { 100, 3, 250, 250, 2, 50, false },
        { 100, 3, 300, 300, 2, 100, true },
        { 100, -1, 1050, 1050, 10, 50, false },
        { 0, 1, 40, 0, 0, 0, true },
    };
    for (const Case& c : cases) {
        RecordingAnimation a;
        a.setDuration(c.duration);
        a.setLoopCount(c.loops);
        a.start();
        // With zero duration the end is reached inside start() itself, so the animation is already
        // stopped here.
        ASSERT_EQ(a.state(), c.duration == 0 ? LuAbstractAnimation::Stopped : LuAbstractAnimation::Running);
        a.setCurrentTime(c.time);
        SCOPED_TRACE(testing::Message() << c.duration << " x " << c.loops << " at " << c.time);
        EXPECT_EQ(a.totalCurrentTime(), c.total);
        EXPECT_EQ(a.currentLoop(), c.loop);
        EXPECT_EQ(a.currentTime(), c.current);
        // back() on an empty vector is undefined, so this has to end the test instead of merely
        // recording a failure.
        ASSERT_FALSE(a.times.empty());
        EXPECT_EQ(a.times.back(), c.current);
        EXPECT_EQ(a.state() == LuAbstractAnimation::Stopped, c.stops);
    }
}

TEST(LuAbstractAnimation, StartAppliesTimeZeroAndRegistersWithTheTimer)
{
    RecordingAnimation a;
    a.setDuration(100);
    a.start();
    // The first update comes synchronously from start(), without waiting for a timer tick.
    EXPECT_EQ(a.times, std::vector<int>({ 0 }));
    EXPECT_TRUE(a.isRegistered());
    // This is a reference to the timer's own list, so the search after stop() sees the list as it
    // is then.
    const auto& waiting = LuAnimationTimer::instance()->waitingAnimations();
    EXPECT_NE(std::find(waiting.begin(), waiting.end(), &a), waiting.end());

    a.stop();
    EXPECT_FALSE(a.isRegistered());
    EXPECT_EQ(std::find(waiting.begin(), waiting.end(), &a), waiting.end());
}

TEST(LuAbstractAnimation, StartingTwiceOrStoppingTwiceChangesNothing)
{
    RecordingAnimation a;
    a.setDuration(100);
    a.start();
    a.setCurrentTime(60);
    // A start while running must not rewind, so the time stays at 60.
    a.start();
    EXPECT_EQ(a.totalCurrentTime(), 60);
    a.stop();
    a.stop();
    using S = LuAbstractAnimation::State;
    const std::vector<std::pair<S, S>> expected = {
        { LuAbstractAnimation::Running, LuAbstractAnimation::Stopped },
        { LuAbstractAnimation::Stopped, LuAbstractAnimation::Running },
    };
    // Exactly two entries: the repeated start and the repeated stop must not report a change.
    EXPECT_EQ(a.stateChanges, expected);
}

TEST(LuAbstractAnimation, RestartBeginsAgainAtZero)
{
    RecordingAnimation a;
    a.setDuration(100);
    a.start();
    // Reaching the full duration stops the animation by itself. The later start() then comes from
    // Stopped and rewinds to 0, unlike a start while still running.
    a.setCurrentTime(100);
    ASSERT_EQ(a.state(), LuAbstractAnimation::Stopped);
    a.start();
    EXPECT_EQ(a.totalCurrentTime(), 0);
    EXPECT_EQ(a.times.back(), 0);
    a.stop();
}

TEST(LuAbstractAnimation, LoopCountZeroNeverStarts)
{
    RecordingAnimation a;
    a.setLoopCount(0);
    a.start();
    EXPECT_EQ(a.state(), LuAbstractAnimation::Stopped);
    EXPECT_FALSE(a.isRegistered());
    // The state never leaves Stopped, so subclasses hear nothing at all, not even a start followed
    // by a stop.
    EXPECT_TRUE(a.stateChanges.empty());
}

TEST(LuAbstractAnimation, DestroyingARunningAnimationUnregistersIt)
{
    auto* a = new RecordingAnimation;
    a->setDuration(100);
    a->start();
    delete a;
    // The address is only searched for in both lists. An entry left behind would have the timer
    // call into freed memory on a later tick.
    for (const auto* list : { &LuAnimationTimer::instance()->waitingAnimations(),
                              &LuAnimationTimer::instance()->runningAnimations() })
        EXPECT_EQ(std::find(list->begin(), list->end(), a), list->end());
}

// Deletes itself when told it stopped, as an owner reacting to the stop might.
class SelfDeletingAnimation : public RecordingAnimation {
public:
    // Must be set before the object can die, since the destructor writes through it without a null
    // check.
    bool* destroyed = nullptr;
    ~SelfDeletingAnimation() override { *destroyed = true; }

protected:
    void updateState(State newState, State oldState) override
    {
        // Nothing may touch a member after the delete. This override also skips the base class's
        // log, so stateChanges stays empty for this type.
        if (newState == Stopped && oldState == Running)
            delete this;
    }
};

TEST(LuAbstractAnimation, AnimationDestroyedByUpdateStateIsNotTouchedAfterwards)
{
    bool destroyed = false;
    auto* a = new SelfDeletingAnimation;
    a->destroyed = &destroyed;
    a->setDuration(100);
    // Two deletions compete here: the policy asks the base class to delete on stop, while
    // updateState() has already done so. The base class must notice that and not delete a second
    // time.
    a->start(LuAbstractAnimation::DeleteWhenStopped);
    LuWeakRef ref(a);
    // Reaching the end calls updateState(), which destroys the object while this call is still on
    // the stack.
    a->setCurrentTime(100);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(ref.isAlive());
}

TEST(LuAbstractAnimation, ItemStoppingAnAnimationThatDeletesItselfDetachesTheRest)
{
    bool destroyed = false;
    auto* selfDeleting = new SelfDeletingAnimation;
    selfDeleting->destroyed = &destroyed;
    // Declared before the item, so it is destroyed after it and the item never holds a pointer to
    // a dead local.
    RecordingAnimation other;
    selfDeleting->setDuration(100);
    other.setDuration(100);
    LuGraphicsItem item;
    // Attached first, so that another animation still follows it in the item's list when it
    // destroys itself and the list shrinks during stopAnimations().
    selfDeleting->setTargetItem(&item);
    other.setTargetItem(&item);
    selfDeleting->start();
    other.start();

    item.stopAnimations();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(item.animations().empty());
    EXPECT_EQ(other.state(), LuAbstractAnimation::Stopped);
    EXPECT_EQ(other.targetItem(), nullptr);
}

TEST(LuAbstractAnimation, TargetItemListsTheAnimationAndHearsOfChanges)
{
    LuGraphicsItem first;
    LuGraphicsItem second;
    RecordingAnimation a;

    a.setTargetItem(&first);
    EXPECT_TRUE(listed(first, &a));
    a.setTargetItem(&second);
    EXPECT_FALSE(listed(first, &a));
    EXPECT_TRUE(listed(second, &a));
    EXPECT_EQ(a.attached, std::vector<LuGraphicsItem*>({ &first, &second }));
    // Only the first item has been left so far; moving to the second reports one detach and one
    // further attach.
    EXPECT_EQ(a.detached, std::vector<LuGraphicsItem*>({ &first }));

    a.setTargetItem(nullptr);
    EXPECT_FALSE(listed(second, &a));
    EXPECT_EQ(a.targetItem(), nullptr);
}

TEST(LuAbstractAnimation, DestroyingAnAnimationLeavesItsItem)
{
    LuGraphicsItem item;
    auto* a = new RecordingAnimation;
    a->setTargetItem(&item);
    delete a;
    EXPECT_TRUE(item.animations().empty());
}

TEST(LuAbstractAnimation, StoppedAnimationsOfAnItemAreDetached)
{
    // Both animations live outside the inner block and so outlive the item.
    RecordingAnimation a;
    RecordingAnimation b;
    a.setDuration(100);
    b.setDuration(100);
    {
        LuGraphicsItem item;
        a.setTargetItem(&item);
        b.setTargetItem(&item);
        a.start();
        b.start();
        item.stopAnimations();
        EXPECT_TRUE(item.animations().empty());
    }
    // The item is gone; neither animation may still point at it.
    for (RecordingAnimation* animation : { &a, &b }) {
        EXPECT_EQ(animation->state(), LuAbstractAnimation::Stopped);
        EXPECT_EQ(animation->targetItem(), nullptr);
        // Stopping through the item already detached them, so the item's destruction must not
        // report it again.
        EXPECT_EQ(animation->detached.size(), 1u);
    }
}

TEST(LuAbstractAnimation, DestroyedItemStopsAndDetachesItsAnimations)
{
    RecordingAnimation a;
    a.setDuration(100);
    {
        // The item dies while the animation is still running, with no stopAnimations() call
        // beforehand.
        LuGraphicsItem item;
        a.setTargetItem(&item);
        a.start();
    }
    EXPECT_EQ(a.state(), LuAbstractAnimation::Stopped);
    EXPECT_EQ(a.targetItem(), nullptr);
    EXPECT_FALSE(a.isRegistered());
}

} // namespace
