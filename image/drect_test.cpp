/*
 * Follows a box from empty through three points and back to empty.
 */
#include "image/drect.h"

#include <gtest/gtest.h>

using tavu::DRECT;

TEST(DRect, UnionPointGrowsFromTheFirstPoint) {
    DRECT r;
    EXPECT_TRUE(r.IsEmpty());
    r.UnionPoint(2, 3);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, 3);
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
    r.UnionPoint(-1, 5);
    // After (-1, 5) the box is 3 by 2; this point stretches it to 5 by 7.
    r.UnionPoint(4, -2);
    EXPECT_EQ(r.x, -1);
    EXPECT_EQ(r.y, -2);
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.height, 7);
    r.Clear();
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.width, -1);
}
