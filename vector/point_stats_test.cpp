/*
 * Checks the mean of a point list and the direction angle between two points.
 */
#include "vector/point_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavu {
namespace {

TEST(PointStats, MeanAndDirection) {
    double mx = 7, my = 8;
    EXPECT_FALSE(AveragePoints({}, &mx, &my));
    EXPECT_EQ(mx, 7);
    EXPECT_EQ(my, 8);
    EXPECT_TRUE(AveragePoints({{0, 0}, {4, 2}, {2, 7}}, &mx, &my));
    EXPECT_DOUBLE_EQ(mx, 2);
    EXPECT_DOUBLE_EQ(my, 3);

    EXPECT_EQ(DirectionAngle({3, 3}, {3, 3}), 0);
    // The angle is that of the first point seen from the second: (1, 1) lies towards +x from (0,
    // 1).
    EXPECT_DOUBLE_EQ(DirectionAngle({1, 1}, {0, 1}), 0);
    EXPECT_DOUBLE_EQ(DirectionAngle({0, 2}, {0, 1}), M_PI / 2);  // y grows downwards: clockwise
    EXPECT_DOUBLE_EQ(DirectionAngle({-1, 1}, {0, 1}), M_PI);
}

}  // namespace
}  // namespace tavu
