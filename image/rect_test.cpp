/*
 * Pins the rectangle arithmetic at its edges: touching sides, the empty rectangle, and negative
 * coordinates.
 */
#include "image/rect.h"

#include <gtest/gtest.h>

using tavu::NRECT;

TEST(NRect, IntersectTouchingIsEmptyAndOverlapIsExact) {
    NRECT r;
    r.Intersect(NRECT(0, 0, 10, 10), NRECT(10, 0, 10, 10));
    EXPECT_TRUE(r.IsEmpty());
    r.Intersect(NRECT(0, 0, 10, 10), NRECT(5, 5, 10, 10));
    EXPECT_EQ(r, NRECT(5, 5, 5, 5));
    // Swapped arguments take the other choice of left and top rectangle.
    r.Intersect(NRECT(5, 5, 10, 10), NRECT(0, 0, 10, 10));
    EXPECT_EQ(r, NRECT(5, 5, 5, 5));
}

TEST(NRect, UnionAndUnionPoint) {
    NRECT r;
    r.Union(NRECT(3, 4, 1, 1));
    EXPECT_EQ(r, NRECT(3, 4, 1, 1));
    NRECT s(0, 0, 4, 4);
    // The point counts as a 1 by 1 rectangle, so the bottom becomes 7 + 1 = 8 and the width 4 + 2
    // = 6.
    s.UnionPoint(-2, 7);
    EXPECT_EQ(s, NRECT(-2, 0, 6, 8));
}

TEST(NRect, AlignInflateAndContains) {
    NRECT r(-3, 5, 4, 2);
    r.AlignToGrid(8, 8);
    EXPECT_EQ(r, NRECT(-8, 0, 16, 8));
    NRECT full(0, 0, 16, 16);
    full.AlignToGrid(8);
    EXPECT_EQ(full, NRECT(0, 0, 16, 16));
    NRECT empty;
    empty.AlignToGrid(8);
    // Without its early return, Inflate would make this (-3, -3, 6, 6).
    empty.Inflate(3, 3);
    EXPECT_TRUE(empty.IsEmpty());
    NRECT c(2, 3, 4, 5);
    EXPECT_TRUE(c.Contains(2, 3));
    // The right edge 2 + 4 = 6 and the bottom edge 3 + 5 = 8 are exclusive.
    EXPECT_FALSE(c.Contains(6, 3));
    EXPECT_FALSE(c.Contains(2, 8));
    // A zero-sized rectangle away from the origin is not empty.
    EXPECT_FALSE(NRECT(1, 0, 0, 0).IsEmpty());
}

TEST(NRect, MultiplesFloorNegativeValues) {
    // -8 is already a multiple and must not drop to -16.
    struct Case { int v, n, floor; } cases[] = {{-3, 8, -8}, {-8, 8, -8}, {0, 8, 0}, {9, 8, 8}, {-9, 8, -16}};
    for (auto c : cases) EXPECT_EQ(tavu::FloorToMultiple(c.v, c.n), c.floor) << c.v;
    EXPECT_EQ(tavu::CeilToMultiple(0, 8), 0);
    EXPECT_EQ(tavu::CeilToMultiple(9, 8), 16);
}
