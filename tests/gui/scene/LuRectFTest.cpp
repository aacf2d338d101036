/*
 * Runs the floating-point rectangle through tables of cases, where a row holds the inputs and the
 * expected answers and the loop below checks it. The rectangle is an origin plus width and height,
 * and negative extents stand for the same area measured from the opposite corner. Set operations
 * treat a null operand as covering nothing. The stream operators let SCOPED_TRACE name the row
 * that failed.
 */
#include "gui/scene/LuRectF.h"

#include <gtest/gtest.h>

#include <ostream>

// Static, so that the same operator defined in another test source cannot clash with it at link
// time.
static std::ostream& operator<<(std::ostream& os, const LuRectF& r)
{
    return os << "LuRectF(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

static std::ostream& operator<<(std::ostream& os, const LuRect& r)
{
    return os << "LuRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(LuRectF, NullEmptyValid)
{
    // Null needs both extents to be zero, and 1e-13 still counts as zero. Empty needs only one
    // extent that is not positive, so a width of -5 is empty without being null.
    struct Case {
        LuRectF r;
        bool null, empty, valid;
    } cases[] = {
        {LuRectF(), true, true, false},
        {LuRectF(5, 5, 1e-13, -1e-13), true, true, false},
        {LuRectF(0, 0, 10, 0), false, true, false},
        {LuRectF(0, 0, -5, 5), false, true, false},
        {LuRectF(0, 0, 0.5, 0.5), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(c.r.isNull(), c.null);
        EXPECT_EQ(c.r.isEmpty(), c.empty);
        EXPECT_EQ(c.r.isValid(), c.valid);
    }
}

TEST(LuRectF, FuzzyEqualityTranslateAdjust)
{
    EXPECT_EQ(LuRectF(0, 0, 10, 10), LuRectF(1e-13, -1e-13, 10 + 1e-13, 10));
    EXPECT_NE(LuRectF(0, 0, 10, 10), LuRectF(0, 0, 10, 10.000001));
    EXPECT_EQ(LuRectF(1, 2, 3, 4).translated(10, 20), LuRectF(11, 22, 3, 4));
    // The offsets move the four edges: left 1 + 1 = 2, top 2 + 2 = 4, right 4 - 1 = 3, bottom 6 +
    // 3 = 9, which leaves a size of 1 x 5.
    EXPECT_EQ(LuRectF(1, 2, 3, 4).adjusted(1, 2, -1, 3), LuRectF(2, 4, 1, 5));
}

TEST(LuRectF, ContainsPointIncludesEveryEdge)
{
    struct Case {
        LuRectF r;
        double x, y;
        bool expected;
    } cases[] = {
        {LuRectF(0, 0, 10, 10), 10, 10, true},
        {LuRectF(0, 0, 10, 10), 0, 0, true},
        {LuRectF(0, 0, 10, 10), 10.0001, 5, false},
        {LuRectF(0, 0, 10, 10), 5, -0.0001, false},
        {LuRectF(10, 10, -10, -10), 5, 5, true},  // negative extents normalised
        {LuRectF(10, 10, -10, -10), 11, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r << " (" << c.x << ", " << c.y << ")");
        EXPECT_EQ(c.r.contains(c.x, c.y), c.expected);
    }
}

TEST(LuRectF, ContainsRect)
{
    LuRectF outer(0, 0, 10, 10);
    EXPECT_TRUE(outer.contains(LuRectF(0, 0, 10, 10)));
    EXPECT_TRUE(outer.contains(LuRectF(2, 2, 3, 3)));
    // The right edge would be 8 + 3 = 11, past the outer 10.
    EXPECT_FALSE(outer.contains(LuRectF(8, 8, 3, 1)));
    EXPECT_FALSE(outer.contains(LuRectF(5, 5, 0, 0)));  // null argument
    EXPECT_FALSE(LuRectF().contains(LuRectF(0, 0, 0, 0)));
}

TEST(LuRectF, United)
{
    struct Case {
        LuRectF a, b, expected;
    } cases[] = {
        {LuRectF(), LuRectF(1, 2, 3, 4), LuRectF(1, 2, 3, 4)},
        {LuRectF(1, 2, 3, 4), LuRectF(), LuRectF(1, 2, 3, 4)},
        // A null operand is dropped even when it lies far away.
        {LuRectF(100, 100, 0, 0), LuRectF(1, 2, 3, 4), LuRectF(1, 2, 3, 4)},
        {LuRectF(0, 0, 5, 5), LuRectF(10, 20, 5, 5), LuRectF(0, 0, 15, 25)},
        {LuRectF(10, 10, -10, -10), LuRectF(20, 20, 5, 5), LuRectF(0, 0, 25, 25)},
        // Zero width but not null: it still counts.
        {LuRectF(-5, 0, 0, 3), LuRectF(0, 0, 2, 2), LuRectF(-5, 0, 7, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " | " << c.b);
        EXPECT_EQ(c.a.united(c.b), c.expected);
        LuRectF acc = c.a;
        acc |= c.b;
        EXPECT_EQ(acc, c.expected);
    }
}

TEST(LuRectF, Intersected)
{
    // Touching along an edge gives width 0 and height 10, which is not null and so counts as
    // intersecting; a shared corner gives 0 x 0, which does not. Across a gap the answer is a null
    // rectangle rather than one of negative size.
    struct Case {
        LuRectF a, b, expected;
        bool intersects;
    } cases[] = {
        {LuRectF(0, 0, 10, 10), LuRectF(10, 0, 5, 10), LuRectF(10, 0, 0, 10), true},  // touching edge
        {LuRectF(0, 0, 10, 10), LuRectF(10, 10, 5, 5), LuRectF(10, 10, 0, 0), false}, // touching corner
        {LuRectF(0, 0, 10, 10), LuRectF(), LuRectF(), false},
        {LuRectF(), LuRectF(0, 0, 10, 10), LuRectF(), false},
        {LuRectF(0, 0, 10, 10), LuRectF(10.5, 0, 5, 10), LuRectF(), false},
        {LuRectF(0, 0, 10, 10), LuRectF(5, -5, 10, 10), LuRectF(5, 0, 5, 5), true},
        {LuRectF(10, 10, -10, -10), LuRectF(5, 5, 10, 10), LuRectF(5, 5, 5, 5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " & " << c.b);
        EXPECT_EQ(c.a.intersected(c.b), c.expected);
        EXPECT_EQ(c.a & c.b, c.expected);
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
    }
}

TEST(LuRectF, IntegerConversions)
{
    struct Case {
        LuRectF r;
        // toRect rounds halves up, so 0.5 gives 1 and -0.5 gives 0. toAlignedRect takes the floor
        // of the near edge and the ceiling of the far one, less 1 because LuRect includes its
        // right edge: x from 1.2 to 3.8 becomes 1 to 4 - 1 = 3.
        LuRect rounded, aligned;
    } cases[] = {
        {LuRectF(0.5, 0.5, 1, 1), LuRect(1, 1, 1, 1), LuRect(0, 0, 1, 1)},
        {LuRectF(-0.5, -0.5, 1, 1), LuRect(0, 0, 0, 0), LuRect(-1, -1, 0, 0)},
        {LuRectF(10, 20, 5, 3), LuRect(10, 20, 14, 22), LuRect(10, 20, 14, 22)},
        {LuRectF(1.2, 1.7, 2.6, 0.2), LuRect(1, 2, 3, 1), LuRect(1, 1, 3, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(c.r.toRect(), c.rounded);
        EXPECT_EQ(c.r.toAlignedRect(), c.aligned);
    }
}
