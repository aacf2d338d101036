#include "gui/core/LuObjectTracker.h"
#include "gui/core/LuWeakRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
class Tracked : public LuRttiObject {
public:
    int value = 0;
};
} // namespace

TEST(LuWeakRef, ReadsNoneOnceTheObjectIsDestroyed)
{
    auto* object = new Tracked;
    LuWeakRef ref(object);
    LuWeakRef copy(ref);
    LuWeakRef assigned;
    assigned = ref;
    EXPECT_EQ(ref.get(), object);
    EXPECT_TRUE(copy.isAlive());
    EXPECT_EQ(assigned.get(), object);

    delete object;
    for (const LuWeakRef* r : { &ref, &copy, &assigned }) {
        EXPECT_EQ(r->get(), nullptr);
        EXPECT_FALSE(r->isAlive());
    }
    // Copies made after the death are empty from the start.
    LuWeakRef late(ref);
    LuWeakRef lateAssigned(new Tracked);
    delete lateAssigned.get();
    lateAssigned = ref;
    EXPECT_EQ(late.get(), nullptr);
    EXPECT_EQ(lateAssigned.get(), nullptr);
}

TEST(LuWeakRef, ANewObjectAtTheSameAddressDoesNotReviveOldReferences)
{
    auto* first = new Tracked;
    LuWeakRef old(first);
    delete first;
    // The pool hands the last freed block out first.
    auto* second = new Tracked;
    LuWeakRef fresh(second);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(fresh.get(), second);
    delete second;
}

TEST(LuWeakRef, SelfAssignmentAndNoneAreHarmless)
{
    Tracked object;
    LuWeakRef ref(&object);
    LuWeakRef& alias = ref;
    ref = alias;
    EXPECT_EQ(ref.get(), &object);
    LuWeakRef none(nullptr);
    EXPECT_EQ(none.get(), nullptr);
    ref = none;
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(LuWeakRef().get(), nullptr);
}

TEST(LuWeakRef, AsCastsToTheRequestedKind)
{
    Tracked object;
    object.value = 5;
    LuWeakRef ref(&object);
    EXPECT_EQ(ref.as<LuRttiObject>(), &object);
}

TEST(LuObjectTracker, OneGuardPerObjectRetiredWithTheLastReference)
{
    LuObjectTracker& tracker = LuObjectTracker::instance();
    Tracked object;
    size_t trackedBefore = tracker.trackedCount();
    {
        LuWeakRef a(&object);
        LuWeakRef b(&object);
        LuWeakRef c = a;
        EXPECT_EQ(tracker.trackedCount(), trackedBefore + 1);
    }
    EXPECT_EQ(tracker.trackedCount(), trackedBefore);
    // A later reference works again with a (reused) guard.
    LuWeakRef again(&object);
    EXPECT_EQ(again.get(), &object);
}

TEST(LuObjectTracker, RetiredGuardsAreReusedAndCompactedInBatches)
{
    LuObjectTracker& tracker = LuObjectTracker::instance();

    // Fresh references first take every reusable guard, so the retired list then holds only
    // guards still referenced.
    size_t threshold = tracker.threshold();
    size_t count = tracker.retiredCount() + threshold + 1;
    std::vector<std::unique_ptr<Tracked>> objects;
    std::vector<LuWeakRef> refs;
    for (size_t i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<Tracked>());
        refs.emplace_back(objects.back().get());
    }
    ASSERT_EQ(tracker.retiredCount(), 0u);

    // Dying objects whose references are still held: compaction frees nothing, the threshold
    // doubles instead.
    objects.clear();
    EXPECT_EQ(tracker.retiredCount(), count);
    EXPECT_EQ(tracker.threshold(), threshold * 2);

    // Dropping the references frees no guard yet; new references reuse them, last first.
    refs.clear();
    EXPECT_EQ(tracker.retiredCount(), count);
    Tracked reuser;
    LuWeakRef reusing(&reuser);
    EXPECT_EQ(tracker.retiredCount(), count - 1);
    EXPECT_EQ(reusing.get(), &reuser);

    // Past the threshold, a pass frees every unreferenced guard and the threshold follows
    // what is left (here the still referenced ones), but not below the initial value.
    size_t limit = tracker.threshold();
    size_t total = limit + 1;
    std::vector<std::unique_ptr<Tracked>> more;
    std::vector<LuWeakRef> held;
    for (size_t i = 0; i < total; ++i) {
        more.push_back(std::make_unique<Tracked>());
        held.emplace_back(more.back().get());
    }
    ASSERT_EQ(tracker.retiredCount(), 0u);
    size_t released = total - threshold;
    for (size_t i = 0; i < released; ++i)
        held[i].reset(); // the last release retires the guard of a live object
    EXPECT_EQ(tracker.retiredCount(), released);
    more.clear(); // the rest die still referenced; the last one crosses the threshold
    EXPECT_EQ(tracker.retiredCount(), threshold);
    EXPECT_EQ(tracker.threshold(), std::max(threshold, LuObjectTracker::InitialThreshold));
    for (size_t i = released; i < total; ++i)
        EXPECT_EQ(held[i].get(), nullptr);
}

namespace {

// Reads a weak reference from a static destructor that runs after every ordinary static
// object of the framework is gone (it is constructed before them), as the static owner of a
// weak reference in a file initialised early would at exit.
struct ExitReader {
    LuWeakRef ref;
    LuRttiObject* expected = nullptr;
    ~ExitReader()
    {
        if (expected && ref.get() != expected)
            std::_Exit(3);
    }
};
ExitReader s_exitReader __attribute__((init_priority(101)));

} // namespace

TEST(LuWeakRefDeathTest, AReferenceReadAtExitStillReadsItsObject)
{
    EXPECT_EXIT(
        {
            auto* object = new Tracked; // lives until exit
            s_exitReader.ref = object;
            s_exitReader.expected = object;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
