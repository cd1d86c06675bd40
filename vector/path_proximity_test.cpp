#include "vector/path_proximity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;

}  // namespace

TEST(PathProximity, NearestPointOnAPath) {
    // A quarter circle of radius 50 about (0, 0): from the centre every point is 50 away, from
    // outside the nearest point lies on the ray through the query.
    const double k = 0.5522847498307936 * 50;
    CBezierPath arc;
    arc.MoveTo(50, 0);
    arc.CurveTo(50, k, k, 50, 0, 50);
    int32_t segment = -1;
    double t = -1;
    EXPECT_NEAR(arc.NearestPoint(0, 0, &segment, &t), 50, 0.02);
    EXPECT_EQ(segment, 0);
    EXPECT_NEAR(arc.NearestPoint(100, 100, &segment, &t), std::hypot(100, 100) - 50, 0.05);
    EXPECT_NEAR(t, 0.5, 0.02);

    // The query on the joint of two segments: the later sample wins the tie.
    CBezierPath two;
    two.LineTo(10, 0);
    two.LineTo(20, 0);
    EXPECT_EQ(two.NearestPoint(10, 0, &segment, &t), 0);
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(t, 0);
    EXPECT_NEAR(two.NearestPoint(17, 3, &segment, &t), 3, 0.05);
    EXPECT_EQ(segment, 1);

    // No segments: 0, segment 0, t 0, nothing sampled.
    CBezierPath empty;
    segment = 5;
    t = 5;
    EXPECT_EQ(empty.NearestPoint(3, 4, &segment, &t), 0);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(empty.ParameterForX(3, &segment, &t), 0);
}

TEST(PathProximity, ParameterForXOfAToneCurve) {
    CBezierPath curve;
    ASSERT_TRUE(curve.SetSmoothOpen({{0, 0}, {64, 100}, {255, 255}}, 1));
    int32_t segment = -1;
    double t = -1;
    for (double x : {0.0, 30.5, 63.0, 64.0, 100.0, 200.0, 254.0}) {
        const double e = curve.ParameterForX(x, &segment, &t);
        EXPECT_EQ(segment, x < 64 ? 0 : 1) << x;
        EXPECT_LT(e, 0.6) << x;
        double px, py;
        curve.PointAt(segment, t, &px, &py);
        EXPECT_NEAR(px, x, 0.6) << x;
    }
    // Outside every segment's range the first segment is searched.
    curve.ParameterForX(255, &segment, &t);
    EXPECT_EQ(segment, 0);
    EXPECT_GT(curve.ParameterForX(-10, &segment, &t), 9.9);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(t, 0);
}

TEST(PathProximity, NearestPointIndex) {
    const Points pts = {{0, 0}, {10, 0}, {10, 10}};
    int32_t index = -1;
    EXPECT_DOUBLE_EQ(NearestPointIndex(pts, 9, 8, &index), std::hypot(1, 2));
    EXPECT_EQ(index, 2);
    EXPECT_DOUBLE_EQ(NearestPointIndex(pts, 5, 3, &index), std::hypot(5, 3));
    EXPECT_EQ(index, 1);  // equally far from points 0 and 1: the later one
    EXPECT_EQ(NearestPointIndex({}, 5, 3, &index), 0);
    EXPECT_EQ(index, 0);
}

TEST(PathProximity, NearestPolylineEdge) {
    const Points square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        std::string name;
        Points pts;
        bool closed;
        double x, y;
        int32_t edge;
        double distance, footX, footY;
    };
    const Case cases[] = {
        {"inside near the top", square, true, 30, 4, 0, 4, 30, 0},
        {"the closing edge", square, true, 3, 60, 3, 3, 0, 60},
        {"open: no closing edge", square, false, 3, 60, 2, 40, 3, 100},
        {"beyond the end of an open line", {{0, 0}, {10, 0}}, false, 15, 2, -1, 0, 0, 0},
        {"slanted edge", {{0, 0}, {10, 10}}, false, 10, 0, 0, std::sqrt(50.0), 5, 5},
        // A zero-length edge counts every point as beside it but measures the true distance to its
        // point, so it does not take the hit from everywhere.
        {"zero-length edge", {{0, 0}, {10, 0}, {10, 0}, {20, 10}}, false, 5, 50, 0, 50, 5, 0},
        {"zero-length edge nearest",
         {{0, 0}, {10, 0}, {10, 0}, {20, 10}},
         false,
         11,
         -2,
         1,
         std::hypot(1, 2),
         10,
         0},
    };
    for (const Case& c : cases) {
        int32_t edge = 99;
        double fx = -1, fy = -1;
        const double d = NearestPolylineEdge(c.pts, c.closed, c.x, c.y, &edge, &fx, &fy);
        EXPECT_EQ(edge, c.edge) << c.name;
        EXPECT_NEAR(d, c.distance, 1e-9) << c.name;
        if (c.edge >= 0) {
            EXPECT_NEAR(fx, c.footX, 1e-9) << c.name;
            EXPECT_NEAR(fy, c.footY, 1e-9) << c.name;
        } else {
            EXPECT_EQ(fx, -1) << c.name;
        }
    }
}

TEST(PathProximity, HostileNumbersStayBounded) {
    // A segment a billion units long is searched with a bounded number of samples.
    CBezierPath huge;
    huge.CurveTo(1e9, 0, 0, 1e9, 1e9, 1e9);
    int32_t segment;
    double t;
    EXPECT_GT(huge.NearestPoint(5, 5, &segment, &t), 0);
    EXPECT_GE(huge.ParameterForX(5e8, &segment, &t), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    huge.NearestPoint(nan, 5, &segment, &t);
    EXPECT_EQ(segment, 0);
    int32_t edge;
    double fx, fy;
    NearestPolylineEdge({{0, 0}, {10, 0}}, false, nan, 0, &edge, &fx, &fy);
    EXPECT_EQ(edge, -1);
}
