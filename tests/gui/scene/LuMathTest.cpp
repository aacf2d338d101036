/*
 * Checks the rounding helpers and small value types of the scene code against fixed inputs. The
 * point tests expect the half-up rule that the first test sets for roundToInt, so a change to that
 * rule shows up in LuPoint scaling and LuPointF::toPoint as well. The colour test ties the byte
 * order in memory to the packed ARGB value.
 */
#include "gui/scene/LuColor.h"
#include "gui/scene/LuMath.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuPointF.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LuMath, RoundToIntRoundsHalfUpOnBothSides)
{
    // Halves go towards positive infinity, not away from zero: 2.5 gives 3, but -2.5 gives -2.
    struct Case {
        double in;
        int out;
    } cases[] = {
        {0.0, 0},   {2.5, 3},    {-2.5, -2}, {2.4999, 2}, {-2.5001, -3},  {-0.5, 0},
        {-0.4, 0},  {-0.6, -1},  {-3.0, -3}, {3.0, 3},    {-1e-300, 0},   {1999999.5, 2000000},
        {-7.5, -7}, {-7.51, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(roundToInt(c.in), c.out);
    }
}

TEST(LuMath, FuzzyIsNullIsAbsolute)
{
    EXPECT_TRUE(fuzzyIsNull(0.0));
    // The limit itself still counts as null.
    EXPECT_TRUE(fuzzyIsNull(1e-12));
    EXPECT_TRUE(fuzzyIsNull(-1e-12));
    EXPECT_FALSE(fuzzyIsNull(1.1e-12));
    EXPECT_FALSE(fuzzyIsNull(-1.1e-12));
    // No scaling by magnitude: a tiny difference of huge numbers is still not null.
    EXPECT_FALSE(fuzzyIsNull((1e20 + 1e5) - 1e20));
}

TEST(LuPoint, ScalingRoundsEachComponent)
{
    LuPoint p(3, -3);
    p *= 0.5;
    // 1.5 rounds to 2 and -1.5 rounds up to -1.
    EXPECT_EQ(p, LuPoint(2, -1));

    LuPoint q(10, 20);
    q += LuPoint(1, 2);
    q -= LuPoint(5, 30);
    EXPECT_EQ(q, LuPoint(6, -8));
}

TEST(LuPointF, EqualityIsFuzzyAndConversionRounds)
{
    EXPECT_EQ(LuPointF(1.0, 2.0), LuPointF(1.0 + 1e-13, 2.0 - 1e-13));
    EXPECT_NE(LuPointF(1.0, 2.0), LuPointF(1.0, 2.0 + 1e-9));
    EXPECT_EQ(LuPointF(2.5, -2.5).toPoint(), LuPoint(3, -2));
    EXPECT_EQ(LuPointF(-0.6, 0.49).toPoint(), LuPoint(-1, 0));
}

TEST(LuColor, BytesAndArgb)
{
    LuColor black;
    EXPECT_EQ(black.toArgb(), 0xFF000000u);

    LuColor border(143, 201, 151, 245);
    // Alpha is packed first: 245, 143, 201, 151 are F5, 8F, C9, 97.
    EXPECT_EQ(border.toArgb(), 0xF58FC997u);
    unsigned char bytes[4];
    static_assert(sizeof(LuColor) == 4, "four bytes");
    std::memcpy(bytes, &border, 4);
    EXPECT_EQ(bytes[0], 143);
    EXPECT_EQ(bytes[1], 201);
    EXPECT_EQ(bytes[2], 151);
    EXPECT_EQ(bytes[3], 245);

    // Each component keeps only its low byte.
    LuColor wrapped(257, -1, 0, 300);
    // 257 - 256 = 1, -1 + 256 = 255 and 300 - 256 = 44.
    EXPECT_EQ(wrapped.red, 1);
    EXPECT_EQ(wrapped.green, 255);
    EXPECT_EQ(wrapped.blue, 0);
    EXPECT_EQ(wrapped.alpha, 44);
}
