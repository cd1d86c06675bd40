// Smoothing and simplification of vector-layer stroke outlines, against worked examples.
#include "input/stroke_points.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

std::vector<CStrokePoint> Line(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<CStrokePoint> out;
    for (auto [x, y] : xy) out.push_back(CStrokePoint{x, y, 0.5});
    return out;
}

// Every inner point of this line turns by 0, so with a positive tolerance only the floor of 7
// points ends the removal.
std::vector<CStrokePoint> Straight(int n) {
    std::vector<CStrokePoint> out;
    for (int i = 0; i < n; ++i) out.push_back(CStrokePoint{double(i), 0, 1});
    return out;
}

TEST(StrokePoints, SmoothingWeighsNeighboursOfTheOldList) {
    auto p = Line({{0, 0}, {10, 4}, {20, 0}, {30, 4}});
    SmoothStrokePoints(p, 1);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0].y, 0);
    EXPECT_DOUBLE_EQ(p[1].y, 2);
    // The old neighbours give 0.25 * 4 + 0.25 * 4 = 2; reading the already smoothed 2 of the point
    // before would give 1.5.
    EXPECT_DOUBLE_EQ(p[2].y, 2);
    EXPECT_DOUBLE_EQ(p[3].y, 4);
    EXPECT_DOUBLE_EQ(p[1].x, 10);

    auto q = Line({{0, 0}, {10, 4}, {20, 0}, {30, 4}});
    SmoothStrokePoints(q, 0);
    EXPECT_DOUBLE_EQ(q[1].y, 0.15 * 0 + 0.7 * 4 + 0.15 * 0);

    // Three points are still under the limit, so the middle keeps its 9 instead of falling to 4.5.
    auto three = Line({{0, 0}, {10, 9}, {20, 0}});
    SmoothStrokePoints(three, 1);
    EXPECT_DOUBLE_EQ(three[1].y, 9);
}

TEST(StrokePoints, SimplificationKeepsCornersAndAtLeastSevenPoints) {
    auto seven = Straight(7);
    EXPECT_EQ(SimplifyStrokePoints(seven, 1.0), 0);
    EXPECT_EQ(seven.size(), 7u);

    auto eight = Straight(8);
    EXPECT_EQ(SimplifyStrokePoints(eight, 1.0), 1);
    ASSERT_EQ(eight.size(), 7u);
    EXPECT_EQ(eight[1].x, 2);  // the second point went

    auto twenty = Straight(20);
    // Points 1 to 13 go, which leaves 7, and the untouched tail begins at x = 14.
    EXPECT_EQ(SimplifyStrokePoints(twenty, 0.5), 13);
    ASSERT_EQ(twenty.size(), 7u);
    EXPECT_EQ(twenty[1].x, 14);
    EXPECT_EQ(twenty.back().x, 19);

    // Along x to the corner (5, 0), then up along y.
    std::vector<CStrokePoint> corner;
    for (int x = 0; x <= 5; ++x) corner.push_back(CStrokePoint{double(x), 0, 1});
    for (int y = 1; y <= 6; ++y) corner.push_back(CStrokePoint{5, double(y), 1});
    // The four inner points before the corner go, the 90 degree turn keeps (5, 0) and resets the
    // sum, and (5, 1) is the fifth removal, which leaves 7 of 12.
    EXPECT_EQ(SimplifyStrokePoints(corner, 4.0), 5);
    ASSERT_EQ(corner.size(), 7u);
    EXPECT_EQ(corner[0].x, 0);
    EXPECT_EQ(corner[1].x, 5);
    EXPECT_EQ(corner[1].y, 0);
    EXPECT_EQ(corner[2].y, 2);
}

TEST(StrokePoints, TurnAngle) {
    EXPECT_DOUBLE_EQ(TurnAngle(1, 0, 0, 0, -1, 0), 0);
    EXPECT_DOUBLE_EQ(TurnAngle(0, 1, 0, 0, -1, 0), 3.141592653589793 / 2);
    // The difference is exactly pi, which the fold maps onto itself.
    EXPECT_DOUBLE_EQ(TurnAngle(-1, 0, 0, 0, -1, 0), 3.141592653589793);
}

}  // namespace
}  // namespace tavu
