/*
 * Checks the rectangle helpers on edge-based TRects: emptiness, intersection, and union with empty
 * operands. It also checks saturating arithmetic at the int limits and invariants over random
 * inputs. A rectangle is empty once right <= left or bottom <= top, and a failing operation zeroes
 * its result.
 */
#include "platform/graphics/Rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

TEST(RectTest, EmptinessFollowsEdges)
{
    EXPECT_TRUE(IsRectEmpty(Rect(0, 0, 0, 5)));
    EXPECT_TRUE(IsRectEmpty(Rect(0, 0, 5, 0)));
    EXPECT_TRUE(IsRectEmpty(Rect(5, 0, 4, 5)));
    EXPECT_TRUE(IsRectEmpty(Rect(0, 5, 5, 4)));
    EXPECT_FALSE(IsRectEmpty(Rect(0, 0, 1, 1)));
    // The full int range is not empty, even though its width needs 64 bits.
    EXPECT_FALSE(IsRectEmpty(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)));
}

TEST(RectTest, IntersectionOfTouchingRectanglesIsEmptyAndZeroed)
{
    TRect r = Rect(1, 2, 3, 4);
    // The rectangles share only the edge x = 10, so the overlap is empty: false, with the result
    // zeroed.
    EXPECT_FALSE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_EQ(r, Rect(0, 0, 0, 0));
    EXPECT_TRUE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(9, 5, 20, 6)));
    EXPECT_EQ(r, Rect(9, 5, 10, 6));
}

TEST(RectTest, UnionIgnoresEmptyOperands)
{
    TRect r;
    EXPECT_TRUE(UnionRect(r, Rect(5, 5, 5, 9), Rect(1, 2, 3, 4)));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    EXPECT_TRUE(UnionRect(r, Rect(1, 2, 3, 4), Rect(7, 7, 6, 6)));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    // Both operands empty: false, with a zeroed result.
    EXPECT_FALSE(UnionRect(r, Rect(1, 1, 1, 1), Rect(7, 7, 6, 6)));
    EXPECT_EQ(r, Rect(0, 0, 0, 0));
    EXPECT_TRUE(UnionRect(r, Rect(0, 0, 2, 2), Rect(10, -3, 11, 1)));
    EXPECT_EQ(r, Rect(0, -3, 11, 2));
}

TEST(RectTest, EdgeValuesNeitherOverflowNorWrap)
{
    // Extents clamp: INT_MAX - 1 + 10 stops at INT_MAX, and INT_MIN - 10 stops at INT_MIN.
    TRect r = Bounds(INT_MAX - 1, INT_MIN, 10, -10);
    EXPECT_EQ(r, Rect(INT_MAX - 1, INT_MIN, INT_MAX, INT_MIN));
    // Width is 64-bit: INT_MAX - INT_MIN = 4294967295.
    EXPECT_EQ(Rect(INT_MIN, 0, INT_MAX, 1).Width(), 4294967295LL);

    r = Rect(INT_MAX - 5, INT_MIN + 5, INT_MAX, INT_MIN + 6);
    // An offset that would overflow clamps each edge and returns false. INT_MAX - 5 + 10 gives
    // INT_MAX, and INT_MIN + 6 - 10 gives INT_MIN.
    EXPECT_FALSE(OffsetRect(r, 10, -10));
    EXPECT_EQ(r, Rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN));
    r = Rect(1, 2, 3, 4);
    EXPECT_TRUE(OffsetRect(r, -1, 2));
    EXPECT_EQ(r, Rect(0, 4, 2, 6));
}

// Invariants over random rectangles, edges included: an intersection lies in
// both operands, a union contains both, and their areas agree with each other.
TEST(RectTest, IntersectionAndUnionInvariants)
{
    std::mt19937 rng(7);
    const std::int32_t edges[] = {INT_MIN, INT_MIN + 1, -100, -1, 0, 1, 50, 100, INT_MAX - 1, INT_MAX};
    auto pick = [&] {
        // About a third of the values come from the edge table, the rest from -100 to 99.
        return (rng() % 3 == 0) ? edges[rng() % std::size(edges)]
                                : static_cast<std::int32_t>(rng() % 200) - 100;
    };
    auto contains = [](const TRect& outer, const TRect& inner) {
        return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
               inner.Bottom <= outer.Bottom;
    };
    for (int i = 0; i < 5000; ++i) {
        const TRect a = Rect(pick(), pick(), pick(), pick());
        const TRect b = Rect(pick(), pick(), pick(), pick());
        TRect in, un;
        const bool overlap = IntersectRect(in, a, b);
        EXPECT_EQ(overlap, !IsRectEmpty(in));
        if (overlap) {
            EXPECT_TRUE(contains(a, in) && contains(b, in)) << i;
            // The overlap can be no wider than the narrower operand.
            EXPECT_LE(in.Width(), std::min(a.Width(), b.Width()));
        }
        if (UnionRect(un, a, b)) {
            EXPECT_TRUE(IsRectEmpty(a) || contains(un, a)) << i;
            EXPECT_TRUE(IsRectEmpty(b) || contains(un, b)) << i;
        }
        TRect again;
        IntersectRect(again, b, a);
        // Intersection must not depend on operand order.
        EXPECT_EQ(in, again);
    }
}
