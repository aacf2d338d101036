/*
 * Checks deletion through deleteLater(), which queues an object that a timer deletes on a later
 * tick. Each object counts its own destruction in s_deletions, and weak references tell the tests
 * when a queued object is gone. Three tests pump until that happens, and the last one drains the
 * queue through flushAll(). The deleter is one shared instance, so the fixture empties it around
 * each test.
 */
#include "CoreTestPump.h"

#include "gui/core/LuDeferredDeleter.h"
#include "gui/core/LuWeakRef.h"

#include <gtest/gtest.h>

namespace {

int s_deletions = 0;

// Counting in the destructor records real deletions, and queuing next from there makes the queue
// grow while it is being processed.
class Doomed : public LuRttiObject {
public:
    ~Doomed() override
    {
        ++s_deletions;
        if (next)
            next->deleteLater();
    }
    // Queued from this object's destructor.
    LuRttiObject* next = nullptr;
};

class LuDeferredDeleterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Flushed before the counter is zeroed, because deleting leftovers raises s_deletions.
        deleter().flushAll();
        s_deletions = 0;
    }
    void TearDown() override { deleter().flushAll(); }
    static LuDeferredDeleter& deleter() { return LuDeferredDeleter::instance(); }
};

} // namespace

TEST_F(LuDeferredDeleterTest, QueuedTwiceIsDeletedOnceOnALaterTick)
{
    auto* object = new Doomed;
    LuWeakRef ref(object);
    LARGE_INTEGER queuedAt;
    QueryPerformanceCounter(&queuedAt);
    object->deleteLater();
    object->deleteLater();
    EXPECT_TRUE(ref.isAlive());
    // Counts queue entries, not distinct objects, so one object queued twice gives 2.
    EXPECT_EQ(deleter().pendingCount(), 2);
    EXPECT_TRUE(deleter().timer().isActive());
    EXPECT_EQ(deleter().timer().interval(), 16);

    ASSERT_TRUE(pumpUntil([&] { return !ref.isAlive(); }));
    // Native timer granularity allows a tick slightly before the full 16 ms.
    EXPECT_GE(elapsedMs(queuedAt), 14.0);
    EXPECT_EQ(s_deletions, 1);
    EXPECT_EQ(deleter().pendingCount(), 0);
    EXPECT_FALSE(deleter().timer().isActive());
}

TEST_F(LuDeferredDeleterTest, ObjectQueuedByADestructorWaitsForTheNextTick)
{
    auto* second = new Doomed;
    auto* first = new Doomed;
    first->next = second;
    LuWeakRef firstRef(first);
    LuWeakRef secondRef(second);
    first->deleteLater();

    ASSERT_TRUE(pumpUntil([&] { return !firstRef.isAlive(); }));
    // Right after the tick that deleted the first object.
    EXPECT_TRUE(secondRef.isAlive());
    EXPECT_EQ(deleter().pendingCount(), 1);
    EXPECT_TRUE(deleter().timer().isActive());

    ASSERT_TRUE(pumpUntil([&] { return !secondRef.isAlive(); }));
    EXPECT_EQ(s_deletions, 2);
    EXPECT_FALSE(deleter().timer().isActive());
}

TEST_F(LuDeferredDeleterTest, ObjectDestroyedBeforeTheTickIsSkipped)
{
    auto* object = new Doomed;
    auto* survivor = new Doomed;
    LuWeakRef survivorRef(survivor);
    object->deleteLater();
    survivor->deleteLater();
    // The entry queued for this object is now stale; the tick must pass over it and still reach
    // survivor.
    delete object;
    EXPECT_EQ(s_deletions, 1);
    ASSERT_TRUE(pumpUntil([&] { return !survivorRef.isAlive(); }));
    EXPECT_EQ(s_deletions, 2);
}

TEST_F(LuDeferredDeleterTest, FlushAllDeletesChainsAndStopsTheTimer)
{
    auto* third = new Doomed;
    auto* second = new Doomed;
    auto* first = new Doomed;
    first->next = second;
    second->next = third;
    first->deleteLater();
    // This one call must also delete second and third, which join the queue only while the flush
    // is running.
    deleter().flushAll();
    EXPECT_EQ(s_deletions, 3);
    EXPECT_EQ(deleter().pendingCount(), 0);
    EXPECT_FALSE(deleter().timer().isActive());
}
