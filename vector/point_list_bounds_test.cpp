#include "vector/point_list_bounds.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(PointListBounds, PixelsOfThePointsGrownByOne) {
    EXPECT_TRUE(PointListBounds({}).IsEmpty());
    EXPECT_TRUE(PointListBounds({{5.7, -2.2}, {1, 1}}) == NRECT(0, -3, 7, 6));
    EXPECT_TRUE(PointListBounds({{-0.5, 0.5}}) == NRECT(-1, -1, 3, 3));
    // Coordinates far outside any canvas are held in range instead of wrapping.
    const NRECT far = PointListBounds({{-1e300, 0}, {1e300, 0}});
    EXPECT_EQ(far.x, INT32_MIN);
    EXPECT_EQ(far.width, INT32_MAX);
}
