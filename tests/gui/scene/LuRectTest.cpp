/*
 * Checks the integer rectangle, which stores four edges with right and bottom counted as inside,
 * so its width is right - left + 1 and zero width has right one less than left. Hence (0, 0, 0, 0)
 * is one pixel, while (0, 0, -1, -1) is null. Tables of cases drive the larger tests, and the
 * stream operator prints the edges of a failing row.
 */
#include "gui/scene/LuRect.h"
#include "gui/scene/LuRectF.h"

#include <gtest/gtest.h>

#include <ostream>

static std::ostream& operator<<(std::ostream& os, const LuRect& r)
{
    return os << "LuRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(LuRect, ConstructionKeepsRightAndBottomInclusive)
{
    LuRect r = LuRect::fromPosSize(10, 20, 5, 3);
    EXPECT_EQ(r, LuRect(10, 20, 14, 22));
    EXPECT_EQ(r.width(), 5);
    EXPECT_EQ(r.height(), 3);
    // The second point is a size here, not the opposite corner.
    EXPECT_EQ(LuRect(LuPoint(10, 20), LuPoint(5, 3)), r);

    // Going to floating point turns edges into extents: 14 - 10 + 1 = 5 and 22 - 20 + 1 = 3.
    LuRectF f(r);
    EXPECT_EQ(f, LuRectF(10, 20, 5, 3));
}

TEST(LuRect, NullEmptyValid)
{
    struct Case {
        LuRect r;
        bool null, empty, valid;
    } cases[] = {
        {LuRect(), true, true, false},
        {LuRect(0, 0, 0, 0), false, false, true},   // a single pixel
        {LuRect(5, 5, 4, 10), false, true, false},  // zero width only
        {LuRect(5, 5, 3, 3), false, true, false},   // turned over
        {LuRect(-4, -4, -5, -5), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(c.r.isNull(), c.null);
        EXPECT_EQ(c.r.isEmpty(), c.empty);
        EXPECT_EQ(c.r.isValid(), c.valid);
    }
}

TEST(LuRect, CenterTruncatesTowardZero)
{
    EXPECT_EQ(LuRect(0, 0, 3, 3).center(), LuPoint(1, 1));
    // The halves -1.5 and -2.5 lose their fraction toward zero; rounding down would give (-2, -3).
    EXPECT_EQ(LuRect(-3, -5, 0, 0).center(), LuPoint(-1, -2));
}

TEST(LuRect, ContainsPoint)
{
    struct Case {
        LuRect r;
        LuPoint p;
        // With proper set, the point must lie strictly between the edges. A turned-over rectangle
        // is put in order first, but right = left - 1 means zero width and stays as it is:
        // swapping 5 and 4 would take in x 5.
        bool proper, expected;
    } cases[] = {
        {LuRect(0, 0, 9, 9), {9, 9}, false, true},    // right and bottom are inside
        {LuRect(0, 0, 9, 9), {0, 0}, false, true},
        {LuRect(0, 0, 9, 9), {10, 5}, false, false},
        {LuRect(0, 0, 9, 9), {-1, 0}, false, false},
        {LuRect(0, 0, 9, 9), {9, 9}, true, false},    // proper excludes every edge
        {LuRect(0, 0, 9, 9), {0, 5}, true, false},
        {LuRect(0, 0, 9, 9), {5, 9}, true, false},
        {LuRect(0, 0, 9, 9), {1, 8}, true, true},
        {LuRect(9, 9, 0, 0), {5, 5}, false, true},    // turned over: edges swapped first
        {LuRect(5, 0, 4, 9), {5, 5}, false, false},   // zero width is not swapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r << " (" << c.p.x << ", " << c.p.y << ") proper " << c.proper);
        EXPECT_EQ(c.r.contains(c.p, c.proper), c.expected);
    }
}

TEST(LuRect, ContainsRect)
{
    LuRect outer(0, 0, 9, 9);
    struct Case {
        LuRect inner;
        bool proper, expected;
    } cases[] = {
        {LuRect(0, 0, 9, 9), false, true},
        {LuRect(0, 0, 9, 9), true, false},
        {LuRect(1, 1, 8, 8), true, true},
        {LuRect(5, 5, 10, 6), false, false},
        {LuRect(), false, false},
        {LuRect(3, 3, 2, 2), false, false},  // null argument
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inner << " proper " << c.proper);
        EXPECT_EQ(outer.contains(c.inner, c.proper), c.expected);
    }
    EXPECT_FALSE(LuRect().contains(LuRect(0, 0, 0, 0)));
}

TEST(LuRect, United)
{
    // Null operands drop out; otherwise the result takes the smallest left and top and the largest
    // right and bottom, once a turned-over operand has been put in order.
    struct Case {
        LuRect a, b, expected;
    } cases[] = {
        {LuRect(), LuRect(1, 2, 3, 4), LuRect(1, 2, 3, 4)},
        {LuRect(1, 2, 3, 4), LuRect(), LuRect(1, 2, 3, 4)},
        {LuRect(0, 0, 4, 4), LuRect(10, 10, 14, 14), LuRect(0, 0, 14, 14)},
        {LuRect(0, 0, 9, 9), LuRect(2, 2, 3, 3), LuRect(0, 0, 9, 9)},
        {LuRect(9, 9, 0, 0), LuRect(20, 20, 21, 21), LuRect(0, 0, 21, 21)},  // normalised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " | " << c.b);
        EXPECT_EQ(c.a.united(c.b), c.expected);
        EXPECT_EQ(c.a | c.b, c.expected);
        LuRect acc = c.a;
        acc |= c.b;
        EXPECT_EQ(acc, c.expected);
    }
}

TEST(LuRect, Intersected)
{
    // Rows without overlap expect a null rectangle. Right 9 against left 10 shares no column and
    // does not intersect, unlike LuRectF rectangles that meet along an edge; right 9 against left
    // 9 shares one column.
    struct Case {
        LuRect a, b, expected;
        bool intersects;
    } cases[] = {
        {LuRect(), LuRect(0, 0, 9, 9), LuRect(), false},
        {LuRect(0, 0, 9, 9), LuRect(), LuRect(), false},
        {LuRect(0, 0, 4, 4), LuRect(10, 10, 14, 14), LuRect(0, 0, -1, -1), false},
        {LuRect(0, 0, 9, 9), LuRect(10, 0, 19, 9), LuRect(0, 0, -1, -1), false},  // adjacent
        {LuRect(0, 0, 9, 9), LuRect(9, 0, 19, 9), LuRect(9, 0, 9, 9), true},      // one column
        {LuRect(0, 0, 9, 9), LuRect(5, -5, 15, 5), LuRect(5, 0, 9, 5), true},
        {LuRect(9, 9, 0, 0), LuRect(5, 5, 20, 20), LuRect(5, 5, 9, 9), true},    // normalised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " & " << c.b);
        EXPECT_EQ(c.a.intersected(c.b), c.expected);
        // The operands are swapped here, so the result must not depend on their order.
        EXPECT_EQ(c.b & c.a, c.expected);
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
    }
}
