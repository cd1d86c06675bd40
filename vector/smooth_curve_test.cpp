#include "vector/smooth_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "vector/vector_test_util.h"

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;
using testing_util::kPi;

// Every segment runs from its point to the next one.
void ExpectThroughPoints(const CBezierPath& path, const Points& pts, bool closed, const std::string& name) {
    const size_t n = pts.size();
    ASSERT_EQ(size_t(path.SegmentCount()), closed ? n : n - 1) << name;
    for (int i = 0; i < path.SegmentCount(); ++i) {
        const auto& b = pts[size_t(i)];
        const auto& c = pts[(size_t(i) + 1) % n];
        EXPECT_EQ(path.SegmentX(i)->p0, b.x) << name << " " << i;
        EXPECT_EQ(path.SegmentY(i)->p0, b.y) << name << " " << i;
        EXPECT_EQ(path.SegmentX(i)->p3, c.x) << name << " " << i;
        EXPECT_EQ(path.SegmentY(i)->p3, c.y) << name << " " << i;
    }
}

// Handle vectors leaving and entering point k of segment i (first handle) and i - 1 (second).
CVector2<double> OutHandle(const CBezierPath& p, int i) {
    return {p.SegmentX(i)->p1 - p.SegmentX(i)->p0, p.SegmentY(i)->p1 - p.SegmentY(i)->p0};
}
CVector2<double> InHandle(const CBezierPath& p, int i) {
    return {p.SegmentX(i)->p3 - p.SegmentX(i)->p2, p.SegmentY(i)->p3 - p.SegmentY(i)->p2};
}

}  // namespace

TEST(SmoothCurve, ClosedCurveWorkedExample) {
    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    CBezierPath p;
    ASSERT_TRUE(p.SetSmoothClosed(square, 1));
    ExpectThroughPoints(p, square, true, "square");
    // Segment 0: tangents along C - A = (10, -10) and D - B = (10, 10), each scaled to half the
    // chord (5) and by 0.7.
    const double h = 0.7 * 5 / std::sqrt(2.0);
    EXPECT_NEAR(p.SegmentX(0)->p1, h, 1e-12);
    EXPECT_NEAR(p.SegmentY(0)->p1, -h, 1e-12);
    EXPECT_NEAR(p.SegmentX(0)->p2, 10 - h, 1e-12);
    EXPECT_NEAR(p.SegmentY(0)->p2, -h, 1e-12);

    // Factor 0: the plain polygon of straight segments.
    ASSERT_TRUE(p.SetSmoothClosed(square, 0));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(p.SegmentX(i)->IsStraight() && p.SegmentY(i)->IsStraight()) << i;

    // Too few points leave the earlier segments as they were.
    EXPECT_FALSE(p.SetSmoothClosed({{0, 0}, {1, 1}}, 1));
    EXPECT_EQ(p.SegmentCount(), 4);
}

TEST(SmoothCurve, OpenCurveIsSmoothThroughItsPoints) {
    const Points pts = {{0, 0}, {30, 10}, {50, 40}, {55, 80}, {90, 85}};
    CBezierPath p;
    p.SetSampling(1);
    p.SetClipRect(NRECT(0, 0, 5, 5));
    ASSERT_TRUE(p.SetSmoothOpen(pts, 1));
    ExpectThroughPoints(p, pts, false, "open");
    EXPECT_EQ(p.Sampling(), 1);
    EXPECT_EQ(p.ClipRect(), NRECT(0, 0, 5, 5));
    // At every inner point both handles lie along the chord between its neighbours.
    for (int k = 1; k + 1 < int(pts.size()); ++k) {
        const CVector2<double> in = InHandle(p, k - 1), out = OutHandle(p, k);
        const double cx = pts[size_t(k + 1)].x - pts[size_t(k - 1)].x,
                     cy = pts[size_t(k + 1)].y - pts[size_t(k - 1)].y;
        EXPECT_NEAR(in.x * cy - in.y * cx, 0, 1e-9) << k;
        EXPECT_NEAR(out.x * cy - out.y * cx, 0, 1e-9) << k;
        EXPECT_GT(out.x * cx + out.y * cy, 0) << k;
        // Each handle is 0.6 of half its own segment's chord.
        const double chord =
            std::hypot(pts[size_t(k + 1)].x - pts[size_t(k)].x, pts[size_t(k + 1)].y - pts[size_t(k)].y);
        EXPECT_NEAR(std::hypot(out.x, out.y), 0.6 * chord / 2, 1e-9) << k;
    }

    // Two points: one straight segment whatever the factor; one point: no change.
    ASSERT_TRUE(p.SetSmoothOpen({{0, 0}, {10, 5}}, 3));
    ASSERT_EQ(p.SegmentCount(), 1);
    EXPECT_TRUE(p.SegmentX(0)->IsStraight() && p.SegmentY(0)->IsStraight());
    EXPECT_FALSE(p.SetSmoothOpen({{0, 0}}, 1));
    EXPECT_EQ(p.SegmentCount(), 1);

    // Two equal consecutive points: a zero-length straight segment between handled neighbours.
    ASSERT_TRUE(p.SetSmoothOpen({{0, 0}, {10, 0}, {10, 0}, {20, 10}}, 1));
    EXPECT_TRUE(p.SegmentX(1)->IsStraight() && p.SegmentY(1)->IsStraight());
    EXPECT_NE(p.SegmentX(0)->p2, 10);
}

TEST(SmoothCurve, ExtrapolatedEndsAndTurns) {
    const Points pts = {{0, 0}, {10, 0}, {20, 10}};
    // Before the first point: one step of 10 turned like the turn at (10, 0).
    const CVector2<double> before = CBezierPath::PointOrExtrapolated(pts, -1);
    EXPECT_NEAR(before.x, -10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(before.y, 10 / std::sqrt(2.0), 1e-9);
    const CVector2<double> after = CBezierPath::PointOrExtrapolated(pts, 7);
    EXPECT_NEAR(after.x, 20, 1e-9);
    EXPECT_NEAR(after.y, 10 + std::sqrt(200.0), 1e-9);
    EXPECT_EQ(CBezierPath::PointOrExtrapolated(pts, 1).x, 10);
    const Points two = {{1, 2}, {3, 4}};
    EXPECT_EQ(CBezierPath::PointOrExtrapolated(two, -5).x, 1);
    EXPECT_EQ(CBezierPath::PointOrExtrapolated(two, 2).x, 3);

    struct Turn {
        CVector2<double> a, b, c;
        double want;
    };
    const Turn turns[] = {
        {{20, 0}, {10, 0}, {0, 0}, 0},
        {{10, 10}, {10, 0}, {0, 0}, kPi / 2},
        {{0, 0}, {10, 0}, {0, 0}, kPi},
        // Directions on both sides of the negative x axis: the difference is folded to 20 degrees.
        {{-20, std::tan(10 * kPi / 180) * 10}, {-10, 0}, {0, std::tan(10 * kPi / 180) * 10}, 20 * kPi / 180},
    };
    for (const Turn& t : turns) EXPECT_NEAR(TurnAngle(t.a, t.b, t.c), t.want, 1e-12);
}

TEST(SmoothCurve, CornersStaySharp) {
    struct Case {
        std::string name;
        Points pts;
        std::vector<bool> corners;
    };
    const Case cases[] = {
        // Straight, a turn of 135 degrees at the third point, straight again.
        {"isolated corner",
         {{0, 0}, {10, 0}, {20, 0}, {10, 10}, {0, 20}},
         {false, false, true, false, false}},
        // With three points the extrapolated ends turn as sharply, so every point is a corner.
        {"three points", {{0, 0}, {10, 0}, {0, 5}}, {true, true, true}},
        {"doubling back", {{0, 0}, {10, 0}, {20, 0}, {5, 0}, {-10, 0}}, {false, false, true, false, false}},
        {"gentle turn of 60 degrees",
         {{0, 0}, {10, 0}, {20, 0}, {25, 8.660254037844386}, {30, 17.32050807568877}},
         {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        CBezierPath p;
        std::vector<bool> corners = {true};
        ASSERT_TRUE(p.SetSmoothOpenCorners(c.pts, 1, corners)) << c.name;
        ExpectThroughPoints(p, c.pts, false, c.name);
        EXPECT_EQ(corners, c.corners) << c.name;
    }

    // Turns of more than 45 degrees lose the handle on that side only.
    CBezierPath p;
    std::vector<bool> corners;
    const Points pts = {{0, 0}, {10, 0}, {20, 0}, {25, 8.660254037844386}, {30, 17.32050807568877}};
    p.SetSmoothOpenCorners(pts, 1, corners);
    EXPECT_EQ(InHandle(p, 1).x, 0);  // at the 60-degree turn
    EXPECT_EQ(OutHandle(p, 2).x, 0);
    EXPECT_GT(OutHandle(p, 1).x, 0);  // the straight point keeps its handle
    // Doubling back: both segments beside the reversal have no handle there.
    p.SetSmoothOpenCorners({{0, 0}, {10, 0}, {20, 0}, {5, 0}, {-10, 0}}, 1, corners);
    EXPECT_EQ(InHandle(p, 1).x, 0);
    EXPECT_EQ(OutHandle(p, 2).x, 0);
}

TEST(SmoothCurve, NonFinitePointsLeaveThePathAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CBezierPath p;
    p.SetSmoothOpen({{0, 0}, {1, 1}, {2, 0}}, 1);
    std::vector<bool> corners = {true};
    const Points bad = {{0, 0}, {nan, 1}, {2, 0}, {3, 3}};
    EXPECT_FALSE(p.SetSmoothClosed(bad, 1));
    EXPECT_FALSE(p.SetSmoothOpen(bad, 1));
    EXPECT_FALSE(p.SetSmoothOpenCorners(bad, 1, corners));
    EXPECT_FALSE(p.SetSmoothOpen({{0, 0}, {1, 1}}, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(p.SegmentCount(), 2);
    EXPECT_EQ(corners, std::vector<bool>{true});
}
