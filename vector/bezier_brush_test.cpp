#include "vector/bezier_brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;

// Distance from q to the curve, measured against a dense flattening of every segment.
double DistanceToPath(const CBezierPath& path, const CVector2<double>& q) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < path.SegmentCount(); ++i) {
        for (int k = 0; k <= 4000; ++k) {
            double x, y;
            path.PointAt(i, k / 4000.0, &x, &y);
            best = std::min(best, std::hypot(q.x - x, q.y - y));
        }
    }
    return best;
}

const Points kWave = {{0, 100}, {50, 70}, {100, 60}, {150, 80}, {200, 120}, {250, 130}, {300, 110}};

}  // namespace

TEST(BezierBrush, Sideways) {
    CBezierPath p;
    p.LineTo(10, 0);
    p.LineTo(10, 10);
    double x = -1, y = -1;
    // A positive distance lies to the right of the direction of travel on screen (y down).
    ASSERT_TRUE(p.OffsetPointAt(0, 0.5, 2, &x, &y));
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
    // The end of a segment with a successor takes the successor's normal.
    ASSERT_TRUE(p.OffsetPointAt(0, 1, 2, &x, &y));
    EXPECT_NEAR(x, 8, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // The end of the last segment keeps the side although its cubic turns back beyond t = 1.
    ASSERT_TRUE(p.OffsetPointAt(1, 1, 2, &x, &y));
    EXPECT_NEAR(x, 8, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
    ASSERT_TRUE(p.OffsetPointAt(1, 0.9999999999999999, 2, &x, &y));
    EXPECT_NEAR(x, 8, 1e-9);
    x = -1;
    EXPECT_FALSE(p.OffsetPointAt(2, 0, 2, &x, &y));
    EXPECT_EQ(x, -1);
}

TEST(BezierBrush, StepsAndWidthFactors) {
    struct Case {
        double length;
        int steps;
    };
    // The counts do not grow monotonically with the length: just over 30 gives 3 again.
    for (const Case& c : {Case{3, 1}, Case{10, 3}, Case{15, 3}, Case{16, 3}, Case{29, 5}, Case{30, 6},
                          Case{30.5, 3}, Case{100, 10}}) {
        CBezierPath p;
        p.LineTo(c.length, 0);
        EXPECT_EQ(p.SegmentSampleCountFine(0, 3), c.steps) << c.length;
        p.SetSampling(1);
        EXPECT_EQ(p.SegmentSampleCountFine(0, 3), 3 * c.steps) << c.length;
    }

    EXPECT_DOUBLE_EQ(CBezierBrush::WidthProfile(0, 0, 4, 0.2, 1, 0.6), 0.2);
    EXPECT_DOUBLE_EQ(CBezierBrush::WidthProfile(1, 0, 4, 0.2, 1, 0.6), 0.6);  // a quarter of the way
    EXPECT_DOUBLE_EQ(CBezierBrush::WidthProfile(2, 0, 4, 0.2, 1, 0.6), 1);
    EXPECT_DOUBLE_EQ(CBezierBrush::WidthProfile(3, 1, 4, 0.2, 1, 0.6), 0.6);
    EXPECT_EQ(CBezierBrush::WidthProfile(0, 0.5, 1, 3, 3, 3), 1);  // clamped after interpolation
    EXPECT_EQ(CBezierBrush::Lerp01(0.5, -4, 1), 0);
    EXPECT_EQ(CBezierBrush::Lerp01(0.25, 0, 8), 1);
    EXPECT_DOUBLE_EQ(CBezierBrush::Lerp01(0.25, 0.2, 0.6), 0.3);
    EXPECT_EQ(CBezierBrush::Lerp01(0.5, std::numeric_limits<double>::quiet_NaN(), 1), 0);
    EXPECT_DOUBLE_EQ(CBezierBrush::PressureWidth(10, 0.2, 0), 2);
    EXPECT_DOUBLE_EQ(CBezierBrush::PressureWidth(10, 0.2, 1), 10);
    EXPECT_DOUBLE_EQ(CBezierBrush::PressureWidth(10, 0.2, 0.5), 6);
}

TEST(BezierBrush, ProfileOutlineOfOneShortSegment) {
    CBezierBrush b;
    b.MoveTo(0, 0);
    b.CurveTo(5, 10, 15, 10, 20, 0);
    Points outline = {{1, 1}};
    ASSERT_EQ(b.BuildProfileOutline(outline, 3, 1, 1, 1), 12);
    // Forward at t = 0, 0.2 .. 1 on the left, back from t = 1 to 0 on the right.
    for (int k = 0; k < 12; ++k) {
        const double t = k < 6 ? 0.2 * k : 1 - 0.2 * (k - 6);
        double x, y;
        b.OffsetPointAt(0, t, k < 6 ? -3 : 3, &x, &y);
        EXPECT_NEAR(outline[size_t(k)].x, x, 1e-9) << k;
        EXPECT_NEAR(outline[size_t(k)].y, y, 1e-9) << k;
    }
    // Tapered to nothing at both ends.
    b.BuildProfileOutline(outline, 3, 0, 1, 0);
    EXPECT_NEAR(outline.front().x, 0, 1e-12);
    EXPECT_NEAR(outline[5].x, 20, 1e-9);
    EXPECT_NEAR(outline[6].x, 20, 1e-9);
    EXPECT_NEAR(outline.back().y, 0, 1e-12);

    // No segments: an empty outline and 0 from both builders; the pressure builder leaves the
    // list alone, as it does for pressures that do not match the path.
    CBezierBrush empty;
    outline = {{1, 1}};
    EXPECT_EQ(empty.BuildProfileOutline(outline, 3, 1, 1, 1), 0);
    EXPECT_TRUE(outline.empty());
    outline = {{1, 1}};
    EXPECT_EQ(empty.BuildPressureOutline(outline, 3, 0.5, {1}), 0);
    EXPECT_EQ(b.BuildPressureOutline(outline, 3, 0.5, {1, 1, 1}), 0);
    EXPECT_EQ(outline.size(), 1u);
}

// The sides of a constant-width stroke keep their distance from the curve, and variable widths
// follow the pressures.
TEST(BezierBrush, OutlinesKeepTheirDistance) {
    CBezierBrush b;
    ASSERT_TRUE(b.SetSmoothOpen(kWave, 1));
    Points outline;
    ASSERT_GT(b.BuildProfileOutline(outline, 6, 1, 1, 1), 60);
    for (const auto& q : outline) EXPECT_NEAR(DistanceToPath(b, q), 6, 0.01) << q.x << "," << q.y;

    const std::vector<double> pressures = {0, 0.5, 2, -1, 1, 0.25, 0.5};
    ASSERT_GT(b.BuildPressureOutline(outline, 6, 1, pressures), 60);  // ratio 1: constant width
    for (const auto& q : outline) EXPECT_NEAR(DistanceToPath(b, q), 6, 0.01) << q.x << "," << q.y;

    // Ratio 0: the pressure alone sets the width; pressure 0 brings both sides onto the curve, and
    // pressures beyond 0..1 are clamped.
    ASSERT_TRUE(b.SetSmoothOpen({{0, 0}, {40, 0}, {80, 0}}, 1));
    ASSERT_EQ(b.BuildPressureOutline(outline, 5, 0, {0, 3, -2}), 2 * (4 + 1 + 4));
    for (const auto& q : outline) EXPECT_LE(std::fabs(q.y), 5 + 1e-9) << q.x;
    EXPECT_NEAR(outline.front().y, 0, 1e-12);  // pressure 0 at the start
    EXPECT_NEAR(outline.back().y, 0, 1e-12);
    EXPECT_NEAR(outline[8].x, 80, 1e-9);  // pressure -2 at the end, clamped to 0
    EXPECT_NEAR(outline[8].y, 0, 1e-9);
    EXPECT_NEAR(outline[9].y, 0, 1e-9);
    EXPECT_NEAR(outline[4].x, 40, 1e-9);  // pressure 3 at the middle, clamped to 1
    EXPECT_NEAR(outline[4].y, -5, 1e-9);
    EXPECT_NEAR(outline[13].y, 5, 1e-9);
}

// A straight two-point stroke is a plain band: every forward point on one side, every point of the
// way back on the other, the end not twisted.
TEST(BezierBrush, StraightStrokeEndsSquare) {
    CBezierBrush b;
    std::vector<bool> corners;
    ASSERT_TRUE(b.SetSmoothOpenCorners({{0, 0}, {100, 0}}, 1, corners));
    Points outline;
    const int32_t n = b.BuildPressureOutline(outline, 5, 1, {1, 1});
    ASSERT_EQ(n, 2 * 11);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(outline[size_t(k)].y, k < 11 ? -5 : 5, 1e-9) << k;
    EXPECT_NEAR(outline[10].x, 100, 1e-9);
    EXPECT_NEAR(outline[11].x, 100, 1e-9);
    ASSERT_EQ(b.BuildProfileOutline(outline, 5, 1, 1, 1), 2 * 11);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(outline[size_t(k)].y, k < 11 ? -5 : 5, 1e-9) << k;
}

TEST(BezierBrush, SegmentsOutsideTheClipAreaGetOneStep) {
    CBezierBrush b;
    b.MoveTo(0, 50);
    b.LineTo(100, 50);
    b.LineTo(300, 300);                       // leaves a 200 x 200 target; its start is inside
    b.CurveTo(400, 300, 500, 400, 600, 400);  // wholly outside
    b.CurveTo(700, 400, 800, 500, 900, 500);
    Points outline;
    const int32_t unclipped = b.BuildProfileOutline(outline, 2, 1, 1, 1);
    EXPECT_EQ(unclipped, 2 * (b.SegmentSampleCount(0) + b.SegmentSampleCount(1) + b.SegmentSampleCount(2) +
                              b.SegmentSampleCount(3) + 1));
    b.SetClipRect(NRECT(0, 0, 200, 200));
    const int32_t clipped = b.BuildProfileOutline(outline, 2, 1, 1, 1);
    EXPECT_EQ(clipped, 2 * (b.SegmentSampleCount(0) + b.SegmentSampleCount(1) + 1 + 1 + 1));
    // The coarse sides still end where the path ends.
    EXPECT_NEAR(outline[size_t(clipped / 2 - 1)].x, 900, 2 + 1e-9);
    const std::vector<double> pressures(5, 1);
    EXPECT_EQ(b.BuildPressureOutline(outline, 2, 1, pressures),
              2 * (b.SegmentSampleCountFine(0, 3) + b.SegmentSampleCountFine(1, 3) + 1 + 1 + 1));
}

TEST(BezierBrush, HostileNumbersBuildNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    CBezierBrush b;
    b.SetSmoothOpen(kWave, 1);
    Points outline = {{1, 1}};
    EXPECT_EQ(b.BuildProfileOutline(outline, nan, 1, 1, 1), 0);
    EXPECT_EQ(b.BuildProfileOutline(outline, 2, 1, inf, 1), 0);
    EXPECT_EQ(b.BuildPressureOutline(outline, inf, 0.5, std::vector<double>(kWave.size(), 1)), 0);
    // NaN pressures count as 0; the outline stays finite.
    const int32_t n = b.BuildPressureOutline(outline, 4, 0.5, std::vector<double>(kWave.size(), nan));
    EXPECT_GT(n, 0);
    for (const auto& q : outline) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    // A path whose coordinates overflow on evaluation gives no outline rather than NaN points.
    b.Scale(1e307, 1e307);
    b.SetSegmentCount(1);
    b.SegmentX(0)->Set(-1.7e308, 1.7e308, -1.7e308, 1.7e308);
    EXPECT_EQ(b.BuildPressureOutline(outline, 4, 0.5, {1, 1}), 0);
    EXPECT_TRUE(outline.empty());
}
