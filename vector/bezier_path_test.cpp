#include "vector/bezier_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "vector/sample_count.h"
#include "vector/vector_test_util.h"

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;
using testing_util::kNaN, testing_util::kInf, testing_util::ExpectPoints;

void ExpectSegment(const CBezierPath& path, int i, const CBezier& x, const CBezier& y) {
    const CBezier* gx = path.SegmentX(i);
    const CBezier* gy = path.SegmentY(i);
    ASSERT_NE(gx, nullptr) << i;
    ASSERT_NE(gy, nullptr) << i;
    EXPECT_TRUE(gx->p0 == x.p0 && gx->p1 == x.p1 && gx->p2 == x.p2 && gx->p3 == x.p3) << "x of segment " << i;
    EXPECT_TRUE(gy->p0 == y.p0 && gy->p1 == y.p1 && gy->p2 == y.p2 && gy->p3 == y.p3) << "y of segment " << i;
}

// A single curved segment of the given chord length along x, bulging in y.
CBezierPath Curve(double length, int mode = 0) {
    CBezierPath p;
    p.SetSampling(mode);
    p.MoveTo(0, 0);
    p.CurveTo(0, length * 0.4, length, length * 0.4, length, 0);
    return p;
}

}  // namespace

TEST(BezierPath, OperatorsStartAtThePenAndMoveIt) {
    CBezierPath p;
    EXPECT_EQ(p.PenX(), 0);
    p.MoveTo(1, 2);
    EXPECT_EQ(p.SegmentCount(), 0);
    p.StartSubpath(3, 4);
    p.LineTo(5, 6);
    p.CurveTo(7, 8, 9, 10, 11, 12);
    p.CurveToV(13, 14, 15, 16);
    p.CurveToY(17, 18, 19, 20);
    ASSERT_EQ(p.SegmentCount(), 5);
    ExpectSegment(p, 0, {3, 3, 3, 3}, {4, 4, 4, 4});
    ExpectSegment(p, 1, {3, 3, 5, 5}, {4, 4, 6, 6});
    ExpectSegment(p, 2, {5, 7, 9, 11}, {6, 8, 10, 12});
    ExpectSegment(p, 3, {11, 11, 13, 15}, {12, 12, 14, 16});
    ExpectSegment(p, 4, {15, 17, 19, 19}, {16, 18, 20, 20});
    EXPECT_EQ(p.PenX(), 19);
    EXPECT_EQ(p.PenY(), 20);
    EXPECT_TRUE(p.HasSubpaths());

    // Out-of-range access answers null, false or 0 and writes nothing.
    EXPECT_EQ(p.SegmentX(5), nullptr);
    EXPECT_EQ(p.SegmentY(-1), nullptr);
    double x = -7, y = -7;
    EXPECT_FALSE(p.PointAt(5, 0.5, &x, &y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(p.SegmentArcLength(-1, 10), 0);
    EXPECT_TRUE(p.PointAt(2, 1, &x, &y));
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_DOUBLE_EQ(p.SegmentArcLength(1, 3), std::hypot(2, 2));
    // The box of the control points' pixels, truncated toward zero.
    p.SegmentX(1)->Set(-2.7, 0, 0, 4.9);
    EXPECT_EQ(p.SegmentBounds(1), NRECT(-2, 4, 7, 3));

    // Clear keeps the pen and the clip area and resets the mode.
    p.SetClipRect(NRECT(0, 0, 10, 10));
    p.SetSampling(1);
    p.Clear();
    EXPECT_EQ(p.SegmentCount(), 0);
    EXPECT_FALSE(p.HasSubpaths());
    EXPECT_EQ(p.Sampling(), 0);
    EXPECT_EQ(p.PenX(), 19);
    EXPECT_EQ(p.ClipRect(), NRECT(0, 0, 10, 10));

    // Builders resize the segments only; appended segments are zeros.
    p.AppendSegment(false);
    p.SetSegmentCount(3);
    EXPECT_EQ(p.SegmentCount(), 3);
    ExpectSegment(p, 2, {}, {});
}

TEST(BezierPath, SampleCounts) {
    struct Case {
        double length;
        int mode0, mode1;
    };
    // Chord lengths of the test curve are not its arc lengths; the counts follow the measured length.
    for (const Case& c : {Case{10, 5, 15}, Case{30, 5, 15}}) {
        EXPECT_EQ(Curve(c.length).SegmentSampleCount(0), c.mode0) << c.length;
        EXPECT_EQ(Curve(c.length, 1).SegmentSampleCount(0), c.mode1) << c.length;
    }
    // Straight lines measure exactly: 40 gives 5 steps, just over 40 gives 4, 100 gives 10.
    struct Line {
        double length;
        int mode0, mode1;
    };
    for (const Line& c : {Line{40, 5, 15}, Line{40.5, 4, 12}, Line{100, 10, 30}, Line{1234, 123, 369}}) {
        for (int mode : {0, 1}) {
            CBezierPath p;
            p.SetSampling(mode);
            p.LineTo(c.length, 0);
            EXPECT_EQ(p.SegmentSampleCount(0), mode ? c.mode1 : c.mode0) << c.length;
        }
    }
}

TEST(BezierPath, Flattening) {
    // Lines flatten to their vertices; an m point appears twice, as start and end of its segment.
    CBezierPath lines;
    lines.StartSubpath(1, 1);
    lines.LineTo(5, 1);
    lines.LineTo(5, 4);
    Points pts;
    EXPECT_EQ(lines.ToPolyline(pts), 3);
    ExpectPoints(pts, {{1, 1}, {1, 1}, {5, 1}, {5, 4}}, "lines");

    // A short curve gives its start and the 4 points at t = 0.2 .. 0.8, never its end.
    const CBezierPath curve = Curve(20);
    pts.clear();
    curve.ToPolyline(pts);
    Points want = {{0, 0}};
    for (double t : {0.2, 0.4, 0.6, 0.8}) {
        double x, y;
        curve.PointAt(0, t, &x, &y);
        want.push_back({x, y});
    }
    ExpectPoints(pts, want, "short curve");

    // Appending to a list that holds points adds no start point.
    pts = {{-1, -1}};
    curve.ToPolyline(pts);
    EXPECT_EQ(pts.size(), 5u);

    // The parameter is accumulated by addition: 10 steps give 10 interior points, the last within
    // rounding of the end; 8 steps give the usual 7.
    CBezierPath p;
    p.CurveTo(0, 30, 100, 30, 100, 0);
    for (double len = 80; len < 140; len += 0.5) {
        p.SetSegmentCount(0);
        p.MoveTo(0, 0);
        p.CurveTo(0, len * 0.1, len, len * 0.1, len, 0);
        const int n = p.SegmentSampleCount(0);
        if (n != 8 && n != 10) continue;
        pts.clear();
        p.AppendSegmentSamples(0, pts);
        EXPECT_EQ(pts.size(), size_t(1 + (n == 10 ? 10 : 7))) << n;
    }

    // Empty path: nothing, one empty polyline.
    CBezierPath empty;
    pts.clear();
    EXPECT_EQ(empty.ToPolyline(pts), 0);
    EXPECT_TRUE(pts.empty());
    std::vector<Points> polylines = {{{1, 1}}, {}};
    empty.ToPolylines(polylines);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_TRUE(polylines[0].empty());

    // Subpaths: a leading m gives an empty first polyline; each subpath starts at its m point.
    CBezierPath sub;
    sub.StartSubpath(0, 0);
    sub.LineTo(10, 0);
    sub.LineTo(10, 10);
    sub.StartSubpath(20, 20);
    sub.LineTo(30, 20);
    sub.ToPolylines(polylines);
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_TRUE(polylines[0].empty());
    ExpectPoints(polylines[1], {{0, 0}, {10, 0}, {10, 10}}, "first subpath");
    ExpectPoints(polylines[2], {{20, 20}, {30, 20}}, "second subpath");
}

// However long the curve, the samples lie on it about 10 units apart (3.3 in mode 1) and the
// polyline's length approaches the curve's.
TEST(BezierPath, FlatteningConvergesToTheCurve) {
    for (double scale : {50.0, 500.0, 5000.0}) {
        for (int mode : {0, 1}) {
            CBezierPath p;
            p.SetSampling(mode);
            p.MoveTo(0, 0);
            p.CurveTo(scale, 0, 0, scale, scale, scale);
            Points pts;
            p.ToPolyline(pts);
            pts.push_back({scale, scale});
            double polyLength = 0, longest = 0;
            for (size_t i = 1; i < pts.size(); ++i) {
                const double d = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
                polyLength += d;
                longest = std::max(longest, d);
            }
            const double arc = p.SegmentArcLength(0, 100000);
            const std::string name = std::to_string(scale) + " mode " + std::to_string(mode);
            if (scale > 50) {
                // The curve's speed varies along it, so the steps do too, but their bound does not
                // grow with the curve.
                EXPECT_LT(longest, mode ? 7 : 20) << name;
            }
            EXPECT_LE(polyLength, arc * (1 + 1e-12)) << name;
            EXPECT_GT(polyLength, arc * (mode ? 0.999 : 0.99)) << name;
        }
    }
}

TEST(BezierPath, TransformsMoveControlPointsButNotThePen) {
    CBezierPath p;
    p.MoveTo(1, 2);
    p.CurveTo(3, 4, 5, 6, 7, 8);
    p.Translate(10, 20);
    ExpectSegment(p, 0, {11, 13, 15, 17}, {22, 24, 26, 28});
    p.Scale(2, -1);
    ExpectSegment(p, 0, {22, 26, 30, 34}, {-22, -24, -26, -28});
    p.MoveToCentre();
    ExpectSegment(p, 0, {-6, -2, 2, 6}, {3, 1, -1, -3});
    p.Rotate(std::numbers::pi / 2);
    const CBezier* x = p.SegmentX(0);
    const CBezier* y = p.SegmentY(0);
    EXPECT_NEAR(x->p0, -3, 1e-12);
    EXPECT_NEAR(y->p0, -6, 1e-12);
    EXPECT_NEAR(x->p3, 3, 1e-12);
    EXPECT_NEAR(y->p3, 6, 1e-12);
    // The next operator still starts at the untransformed pen.
    p.LineTo(0, 0);
    ExpectSegment(p, 1, {7, 7, 0, 0}, {8, 8, 0, 0});

    CBezierPath empty;
    EXPECT_TRUE(empty.MoveToCentre());
    EXPECT_EQ(empty.SegmentCount(), 0);
}

// Scripts drive the path with any number.
TEST(BezierPath, HostileNumbersAreRefusedOrBounded) {
    CBezierPath p;
    p.LineTo(10, 10);
    for (double v : {kNaN, kInf, -kInf}) {
        EXPECT_FALSE(p.MoveTo(v, 0));
        EXPECT_FALSE(p.StartSubpath(0, v));
        EXPECT_FALSE(p.LineTo(v, 0));
        EXPECT_FALSE(p.CurveTo(0, 0, 0, v, 0, 0));
        EXPECT_FALSE(p.CurveToV(0, 0, v, 0));
        EXPECT_FALSE(p.CurveToY(v, 0, 0, 0));
        EXPECT_FALSE(p.Translate(0, v));
        EXPECT_FALSE(p.Scale(v, 1));
        EXPECT_FALSE(p.Rotate(v));
    }
    EXPECT_EQ(p.SegmentCount(), 1);
    EXPECT_FALSE(p.HasSubpaths());
    EXPECT_EQ(p.PenX(), 10);
    ExpectSegment(p, 0, {0, 0, 10, 10}, {0, 0, 10, 10});

    // A curve far larger than any canvas is flattened into a bounded number of points.
    CBezierPath huge;
    huge.CurveTo(1e300, 0, -1e300, 1e300, 1e250, 1e250);
    EXPECT_EQ(huge.SegmentSampleCount(0), kMaxSegmentSamples);
    huge.SetSampling(1);
    EXPECT_EQ(huge.SegmentSampleCount(0), 3 * kMaxSegmentSamples);
    EXPECT_EQ(huge.SegmentBounds(0).x, std::numeric_limits<int32_t>::min());

    // A segment that overflowed in a transform is left out of the polyline.
    CBezierPath overflow;
    overflow.LineTo(1, 1);
    overflow.CurveTo(1e300, 1, 2, 3, 4, 5);
    overflow.LineTo(6, 6);
    overflow.Scale(1e10, 1);
    Points pts;
    overflow.ToPolyline(pts);
    for (const auto& q : pts) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    ExpectPoints(pts, {{0, 0}, {1e10, 1}, {6e10, 6}}, "overflowed curve left out");
}
