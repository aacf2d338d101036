/*
 * Checks that an easing curve maps progress to the expected value, for named types, unknown type
 * numbers and a custom function. A parameterized suite covers the plain values from a table; the
 * tests after it change the type of a live curve and watch what is kept, namely the custom
 * function and the amplitude, period and overshoot group. The last test checks that copies share
 * none of this state.
 */
#include "gui/animation/LuEasingCurve.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The type is a plain int so that the table can also hold numbers without a named curve, such as
// 29 or 40.
struct EasingCase {
    int type;
    double t;
    double expected;
};

// GoogleTest finds this overload by argument lookup and uses it to print a failing parameter
// legibly instead of as raw bytes.
void PrintTo(const EasingCase& c, std::ostream* out)
{
    *out << "type " << c.type << " at " << c.t;
}

class LuEasingCurveValues : public testing::TestWithParam<EasingCase> {};

TEST_P(LuEasingCurveValues, GivesTheCurveValue)
{
    const EasingCase c = GetParam();
    LuEasingCurve curve(c.type);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(c.t), c.expected) << "type " << c.type << " t " << c.t;
}

INSTANTIATE_TEST_SUITE_P(Types, LuEasingCurveValues,
                         testing::Values(EasingCase { LuEasingCurve::EaseLinear, 0.3, 0.3 },
                                         EasingCase { LuEasingCurve::EaseQuadIn, 0.5, 0.25 },
                                         EasingCase { LuEasingCurve::EaseQuadOut, 0.5, 0.75 },
                                         EasingCase { LuEasingCurve::EaseQuadInOut, 0.25, 0.125 },
                                         EasingCase { LuEasingCurve::EaseQuadInOut, 0.5, 0.5 },
                                         EasingCase { LuEasingCurve::EaseQuadInOut, 0.75, 0.875 },
                                         EasingCase { LuEasingCurve::EaseQuadOutIn, 0.25, 0.375 },
                                         EasingCase { LuEasingCurve::EaseQuadOutIn, 0.5, 0.5 },
                                         EasingCase { LuEasingCurve::EaseQuadOutIn, 0.75, 0.625 },
                                         // Outside [0, 1] the progress is clamped first.
                                         EasingCase { LuEasingCurve::EaseQuadIn, -0.5, 0.0 },
                                         EasingCase { LuEasingCurve::EaseQuadOut, 1.5, 1.0 },
                                         // Parameter groups and unknown types ease linearly.
                                         EasingCase { 29, 0.3, 0.3 },
                                         EasingCase { 40, 0.7, 0.7 },
                                         EasingCase { 12, 0.6, 0.6 },
                                         EasingCase { LuEasingCurve::EaseCustom, 0.6, 0.6 }));

// At 0.5 this gives 0.125, which differs from both the linear 0.5 and the EaseQuadIn 0.25, so each
// result shows which function ran.
double cubed(double t)
{
    return t * t * t;
}

TEST(LuEasingCurve, CustomFunctionIsUsedAndSurvivesSetTypeCustom)
{
    LuEasingCurve curve;
    curve.setCustomFunction(cubed);
    EXPECT_EQ(curve.type(), LuEasingCurve::EaseCustom);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.5), 0.125);
    // Selecting the custom type again must keep the function already set. Without one, the same
    // type eases linearly, as the table above expects.
    curve.setType(LuEasingCurve::EaseCustom);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.5), 0.125);
    curve.setType(LuEasingCurve::EaseQuadIn);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.5), 0.25);
}

TEST(LuEasingCurve, ParametersAppearWithTheirGroupAndSurviveLaterTypes)
{
    LuEasingCurve curve(LuEasingCurve::EaseQuadIn);
    EXPECT_FALSE(curve.hasParameters());

    // This type brings the parameter group with its default values, although the curve began
    // without one.
    curve.setType(33);
    ASSERT_TRUE(curve.hasParameters());
    EXPECT_DOUBLE_EQ(curve.amplitude(), 1.0);
    EXPECT_DOUBLE_EQ(curve.period(), 0.3);
    EXPECT_DOUBLE_EQ(curve.overshoot(), 1.70158);

    // A type with a function of its own still eases by it, parameters or not.
    curve.setType(LuEasingCurve::EaseQuadInOut);
    // Once created, the parameters outlive a change to a type that does not use them.
    EXPECT_TRUE(curve.hasParameters());
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.25), 0.125);
}

TEST(LuEasingCurve, CopiesAreIndependent)
{
    LuEasingCurve original(30);
    LuEasingCurve copy(original);
    // Changing the copy must leave the original at type 30, which still eases linearly: 0.5 stays
    // 0.5, while the copy gives 0.25.
    copy.setType(LuEasingCurve::EaseQuadIn);
    EXPECT_EQ(original.type(), 30);
    EXPECT_DOUBLE_EQ(original.valueForProgress(0.5), 0.5);
    EXPECT_DOUBLE_EQ(copy.valueForProgress(0.5), 0.25);

    LuEasingCurve assigned;
    assigned = original;
    EXPECT_TRUE(assigned.hasParameters());
    EXPECT_EQ(assigned.type(), 30);
}

} // namespace
