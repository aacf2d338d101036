/*
 * Checks how a variant animation turns time into a value: progress goes through the easing curve,
 * selects a pair of keys and is interpolated by the rule of their type. ValueLog keeps what the
 * animation hands to its subclass, so the tests can tell an invalid value that was delivered from
 * no delivery at all. The key list is tested too: it stays sorted, takes steps from 0 to 1, and
 * drops a key that is given an invalid value.
 */
#include "gui/animation/LuVariantAnimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects every value the animation produces.
class ValueLog : public LuVariantAnimation {
public:
    std::vector<LuVariant> values;

protected:
    void updateCurrentValue(const LuVariant& value) override { values.push_back(value); }
};

// An expected value that is an invalid variant means the type cannot be interpolated.
struct InterpolationCase {
    const char* name;
    LuVariant from;
    LuVariant to;
    double progress;
    LuVariant expected;
};

TEST(LuVariantAnimation, InterpolatesEachTypeByItsOwnRule)
{
    // Integers truncate toward zero: 2.5 gives 2, 7.5 gives 7 and -7.5 gives -7. Integer points
    // instead round the share of each end and then add: at 0.25, 0 to 10 gives 0 + 3 = 3, and 10
    // to 20 gives 8 + 5 = 13. The integer rectangle has width 12 and height 15 at (2, 2), so its
    // inclusive far corner is (13, 16). Bool and item pointers have no rule and give an invalid
    // value.
    const InterpolationCase cases[] = {
        { "int truncates", LuVariant(int32_t(0)), LuVariant(int32_t(10)), 0.25, LuVariant(int32_t(2)) },
        { "int down", LuVariant(int32_t(10)), LuVariant(int32_t(0)), 0.25, LuVariant(int32_t(7)) },
        { "int toward zero", LuVariant(int32_t(-10)), LuVariant(int32_t(0)), 0.25, LuVariant(int32_t(-7)) },
        { "uint", LuVariant(uint32_t(0)), LuVariant(uint32_t(10)), 0.25, LuVariant(uint32_t(2)) },
        { "double", LuVariant(0.0), LuVariant(1.0), 0.25, LuVariant(0.25) },
        { "float", LuVariant(0.0f), LuVariant(2.0f), 0.25, LuVariant(0.5f) },
        { "int64", LuVariant(int64_t(0)), LuVariant(int64_t(1000000000000)), 0.25,
          LuVariant(int64_t(250000000000)) },
        { "uint64", LuVariant(uint64_t(0)), LuVariant(uint64_t(10)), 0.25, LuVariant(uint64_t(2)) },
        { "rectf", LuVariant(LuRectF(0, 0, 10, 20)), LuVariant(LuRectF(10, 20, 30, 40)), 0.25,
          LuVariant(LuRectF(2.5, 5, 15, 25)) },
        // Position and size go separately (2, 2, 12 by 15), not the inclusive edges.
        { "rect", LuVariant(LuRect::fromPosSize(0, 0, 10, 10)), LuVariant(LuRect::fromPosSize(10, 10, 20, 30)),
          0.25, LuVariant(LuRect(2, 2, 13, 16)) },
        { "pointf", LuVariant(LuPointF(0, 4)), LuVariant(LuPointF(2, 8)), 0.5, LuVariant(LuPointF(1, 6)) },
        { "sizef", LuVariant::fromSizeF(LuPointF(0, 4)), LuVariant::fromSizeF(LuPointF(2, 8)), 0.5,
          LuVariant::fromSizeF(LuPointF(1, 6)) },
        { "point", LuVariant(LuPoint(0, 10)), LuVariant(LuPoint(10, 20)), 0.25, LuVariant(LuPoint(3, 13)) },
        // Each end's share is rounded on its own: 0.5 + 0.5 gives 2, not 1.
        { "point shares", LuVariant(LuPoint(1, 3)), LuVariant(LuPoint(1, 3)), 0.5, LuVariant(LuPoint(2, 4)) },
        { "size", LuVariant::fromSize(LuPoint(0, 10)), LuVariant::fromSize(LuPoint(10, 20)), 0.25,
          LuVariant::fromSize(LuPoint(3, 13)) },
        { "bool", LuVariant(false), LuVariant(true), 0.5, LuVariant() },
        { "item", LuVariant(static_cast<LuGraphicsItem*>(nullptr)),
          LuVariant(static_cast<LuGraphicsItem*>(nullptr)), 0.5, LuVariant() },
    };
    for (const InterpolationCase& c : cases) {
        ValueLog a;
        a.setDuration(100);
        a.setStartValue(c.from);
        a.setEndValue(c.to);
        a.start();
        // The duration is 100, so progress 0.25 is time 25, and no case needs rounding.
        a.setCurrentTime(int(c.progress * 100));
        // The type is checked apart from the value, so an integer result that came back as a
        // double would be reported as such.
        EXPECT_EQ(a.currentValue().type(), c.expected.type()) << c.name;
        EXPECT_EQ(a.currentValue(), c.expected) << c.name;
        a.stop();
    }
}

TEST(LuVariantAnimation, EndsOfDifferentTypesGiveNoValue)
{
    ValueLog a;
    a.setDuration(100);
    a.setStartValue(LuVariant(int32_t(1)));
    a.setEndValue(LuVariant(2.0));
    a.start();
    for (int t : { 25, 50, 100 })
        a.setCurrentTime(t);
    // The hook is still called when no value can be made, only with an invalid one. Without this
    // check an empty log would let the loop below pass unnoticed.
    ASSERT_FALSE(a.values.empty());
    for (const LuVariant& v : a.values)
        EXPECT_FALSE(v.isValid());
}

TEST(LuVariantAnimation, KeyValuesStaySortedAndIgnoreStepsOutsideTheRange)
{
    ValueLog a;
    // The keys go in out of order on purpose. The steps 1.5 and -0.1 lie outside 0 to 1 and must
    // be dropped, not clamped, or the 9.0 would replace an end key.
    a.setKeyValueAt(1.0, LuVariant(3.0));
    a.setKeyValueAt(0.0, LuVariant(1.0));
    a.setKeyValueAt(0.5, LuVariant(2.0));
    a.setKeyValueAt(1.5, LuVariant(9.0));
    a.setKeyValueAt(-0.1, LuVariant(9.0));
    ASSERT_EQ(a.keyValues().size(), 3u);
    EXPECT_EQ(a.keyValues()[0].step, 0.0);
    EXPECT_EQ(a.keyValues()[1].step, 0.5);
    EXPECT_EQ(a.keyValues()[2].step, 1.0);
    EXPECT_EQ(a.endValue(), LuVariant(3.0));
}

TEST(LuVariantAnimation, ValidValueReplacesAKeyAndInvalidValueRemovesIt)
{
    ValueLog a;
    a.setStartValue(LuVariant(0.0));
    a.setEndValue(LuVariant(1.0));
    // A second value for the same step replaces the key, so the count stays at two.
    a.setEndValue(LuVariant(5.0));
    ASSERT_EQ(a.keyValues().size(), 2u);
    EXPECT_EQ(a.endValue(), LuVariant(5.0));

    // An invalid value removes the key at step 1.0 and leaves the start key alone.
    a.setEndValue(LuVariant());
    ASSERT_EQ(a.keyValues().size(), 1u);
    EXPECT_FALSE(a.endValue().isValid());
    EXPECT_EQ(a.startValue(), LuVariant(0.0));
}

TEST(LuVariantAnimation, WalksBetweenSeveralKeysInBothDirections)
{
    ValueLog a;
    a.setDuration(100);
    a.setKeyValueAt(0.0, LuVariant(0.0));
    a.setKeyValueAt(0.5, LuVariant(100.0));
    a.setKeyValueAt(1.0, LuVariant(0.0));
    a.start();
    struct Step {
        int time;
        double value;
    };
    // The values rise to 100 at the middle and fall again: time 10 is a fifth of the first half
    // and gives 20, and 90 mirrors it. The times jump back and forth so that the key pair must be
    // chosen anew. Time 100 comes last because reaching it stops the animation.
    for (const Step& s : { Step { 25, 50.0 }, Step { 75, 50.0 }, Step { 10, 20.0 }, Step { 90, 20.0 },
                           Step { 50, 100.0 }, Step { 100, 0.0 } }) {
        a.setCurrentTime(s.time);
        EXPECT_EQ(a.currentValue().type(), LuVariant::Double) << "at " << s.time;
        EXPECT_NEAR(a.currentValue().doubleValue(), s.value, 1e-9) << "at " << s.time;
    }
}

TEST(LuVariantAnimation, MissingEndKeyLeavesNoValueBeyondTheLastKey)
{
    struct Case {
        double firstStep;
        double secondStep;
        int time;
        bool valid;
    };
    // With no default value, progress outside the keys has nothing to interpolate towards.
    const Case cases[] = {
        { 0.5, 1.0, 25, false },
        { 0.5, 1.0, 75, true },
        { 0.0, 0.5, 25, true },
        { 0.0, 0.5, 75, false },
    };
    for (const Case& c : cases) {
        ValueLog a;
        a.setDuration(100);
        a.setKeyValueAt(c.firstStep, LuVariant(10.0));
        a.setKeyValueAt(c.secondStep, LuVariant(20.0));
        a.start();
        a.setCurrentTime(c.time);
        EXPECT_EQ(a.currentValue().isValid(), c.valid) << c.firstStep << "-" << c.secondStep << " at " << c.time;
        a.stop();
    }
}

TEST(LuVariantAnimation, EasingShapesTheProgress)
{
    ValueLog a;
    a.setDuration(100);
    a.setStartValue(LuVariant(0.0));
    a.setEndValue(LuVariant(100.0));
    a.setEasingCurve(LuEasingCurve(LuEasingCurve::EaseQuadIn));
    a.start();
    // Progress 0.5 is eased to 0.25 before the interpolation, which gives 25 instead of 50.
    a.setCurrentTime(50);
    EXPECT_EQ(a.currentValue(), LuVariant(25.0));
}

TEST(LuVariantAnimation, OneKeyProducesNothing)
{
    ValueLog a;
    a.setEndValue(LuVariant(1.0));
    a.start();
    a.setCurrentTime(100);
    // With a single key there is no pair to interpolate, so the hook is never called, unlike with
    // mismatched ends, where it receives invalid values.
    EXPECT_TRUE(a.values.empty());
    EXPECT_FALSE(a.currentValue().isValid());
}

TEST(LuVariantAnimation, NewAnimationRunsFor250Milliseconds)
{
    ValueLog a;
    EXPECT_EQ(a.duration(), 250);
}

} // namespace
