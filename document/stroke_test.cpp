/*
 * Checks the stroke's arithmetic on short lists whose results can be worked out by hand. Tests
 * that concern filtering feed samples through AddPoint; others put samples straight into points to
 * bypass it. Sample times come from the real clock, so the thinning check counts on running within
 * minInterval.
 */
#include "document/stroke.h"

#include <gtest/gtest.h>

#include "image/time_ms.h"

namespace tavu {
namespace {

TStrokePoint Sample(double x, double y, double pressure = 1.0) {
    TStrokePoint p;
    p.pos = CVector2<double>(x, y);
    p.pressure = pressure;
    p.time = GetTimeMs();
    return p;
}

TEST(Stroke, CorrectionAveragesTheLastSamples) {
    CStroke s;
    s.correction = 2;
    TStrokePoint a = Sample(0, 0, 1.0), b = Sample(3, 0, 1.0), c = Sample(6, 0, 0.4), d = Sample(9, 0, 1.0);
    EXPECT_TRUE(s.AddPoint(a, 1.0, false, false));
    EXPECT_TRUE(s.AddPoint(b, 1.0, false, false));
    EXPECT_TRUE(s.AddPoint(c, 1.0, false, false));
    // The averages are (0 + 3 + 6) / 3 and, for pressure, (1 + 1 + 0.4) / 3.
    EXPECT_DOUBLE_EQ(s.points[2].pos.x, 3.0);
    EXPECT_DOUBLE_EQ(s.points[2].pressure, 0.8);
    EXPECT_TRUE(s.AddPoint(d, 1.0, false, false));
    // The window holds three raw samples, so the first has left: (3 + 6 + 9) / 3.
    EXPECT_DOUBLE_EQ(s.points[3].pos.x, 6.0);
}

TEST(Stroke, DuplicatesThinningAndSeeding) {
    CStroke s;
    TStrokePoint p = Sample(1, 1);
    EXPECT_TRUE(s.AddPoint(p, 4.0, false, true));
    EXPECT_EQ(s.Count(), 7);
    TStrokePoint same = Sample(1, 1);
    EXPECT_FALSE(s.AddPoint(same, 4.0, false, false));
    s.keepDuplicates = true;
    // This becomes the eighth point, the last one taken without thinning.
    EXPECT_TRUE(s.AddPoint(same, 4.0, false, false));
    EXPECT_EQ(s.Count(), 8);
    // From eight points on, a sample close in time and space is thinned away unless forced.
    s.keepDuplicates = false;
    // Half a pixel at zoom 4 is 2 view pixels, short of the minDistance of 5.
    TStrokePoint near = Sample(1.5, 1);
    EXPECT_FALSE(s.AddPoint(near, 4.0, false, false));
    EXPECT_TRUE(s.AddPoint(near, 4.0, true, false));
    // 1.25 pixels at zoom 4 is exactly 5, and reaching the limit is enough.
    TStrokePoint far = Sample(1.5 + 1.25, 1);
    EXPECT_TRUE(s.AddPoint(far, 4.0, false, false));
}

TEST(Stroke, ExtendedPointsContinueTheCurve) {
    CStroke s;
    for (int i = 0; i < 4; ++i) {
        TStrokePoint p = Sample(i * 10.0, 0, 0.5);
        s.AddPoint(p, 1.0, true, false);
    }
    for (int k = 1; k <= 3; ++k) {
        const TStrokePoint e = s.GetExtendedPoint(3 + k);
        // The last segment is 10 long, so each step goes 0.4 * 10 = 4 further.
        EXPECT_NEAR(e.pos.x, 30.0 + 4.0 * k, 1e-9);
        EXPECT_NEAR(e.pos.y, 0.0, 1e-9);
    }
    EXPECT_NEAR(s.GetExtendedPoint(-1).pos.x, -4.0, 1e-9);

    CStroke two;
    TStrokePoint a = Sample(0, 0), b = Sample(5, 5);
    two.AddPoint(a, 1.0, true, false);
    two.AddPoint(b, 1.0, true, false);
    // Two points give no turn to continue, so index 5 returns the last point again.
    EXPECT_EQ(two.GetExtendedPoint(5).pos.x, 5.0);
}

TEST(Stroke, TaperSmoothAndAssign) {
    CStroke s;
    for (int i = 0; i < 4; ++i) {
        TStrokePoint p = Sample(i, 0, 0.3);
        s.AddPoint(p, 1.0, true, false);
    }
    s.TaperPressure();
    // Four points are below the pass's minimum of five, so the pressure stays.
    EXPECT_EQ(s.points[1].pressure, 0.3);
    for (int i = 4; i < 10; ++i) {
        TStrokePoint p = Sample(i, 0, 0.3);
        s.AddPoint(p, 1.0, true, false);
    }
    s.TaperPressure();
    // The ramps are not mirror images: with f = i / 10, point 1 gets 0.25 but point 8 gets 0.5.
    const double expected[10] = {0, 0.25, 0.5, 0.75, 1, 1, 1, 0.75, 0.5, 0};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(s.points[size_t(i)].pressure, expected[i], 1e-12) << i;

    CStroke one;
    TStrokePoint p = Sample(3, 4, 0.5);
    one.AddPoint(p, 1.0, true, false);
    one.SmoothAll();
    EXPECT_EQ(one.points[0].pos.x, 3.0);

    CStroke big, small;
    for (int i = 0; i < 100; ++i) big.points.push_back(Sample(i, 0));
    for (int i = 0; i < 3; ++i) small.points.push_back(Sample(i, 0));
    small.Assign(big);
    EXPECT_EQ(small.Count(), 100);
    // The list now has 300 points, so Assign must shrink it as well as grow it.
    for (int i = 0; i < 200; ++i) small.points.push_back(Sample(i, 0));
    small.Assign(big);
    EXPECT_EQ(small.Count(), 100);
}

TEST(Stroke, SmoothAllUsesTheUnsmoothedNeighbours) {
    CStroke s;
    for (double x : {0.0, 3.0, 9.0}) s.points.push_back(Sample(x, 0));
    s.SmoothAll();
    // An end point counts twice: (0 + 0 + 3) / 3 here, (3 + 9 + 9) / 3 at the far end.
    EXPECT_DOUBLE_EQ(s.points[0].pos.x, 1.0);
    EXPECT_DOUBLE_EQ(s.points[1].pos.x, 4.0);
    EXPECT_DOUBLE_EQ(s.points[2].pos.x, 7.0);
}

TEST(Stroke, CurveInterpolationMeetsItsEnds) {
    CStroke s;
    for (double x : {0.0, 10.0, 20.0, 40.0}) s.points.push_back(Sample(x, x / 2, x / 40));
    double x, y, p, len;
    s.InterpolateCurve(1, 0.0, &x, &y, &p, &len);
    EXPECT_DOUBLE_EQ(x, 10.0);
    s.InterpolateCurve(1, 1.0, &x, &y, &p, &len);
    EXPECT_DOUBLE_EQ(x, 20.0);
    EXPECT_DOUBLE_EQ(p, 0.5);
    // From (10, 5) to (20, 10): the straight distance, not the length along the curve.
    EXPECT_NEAR(len, std::sqrt(125.0), 1e-12);
    s.InterpolateLinear(2, 0.5, &x, &y, &p, &len);
    EXPECT_DOUBLE_EQ(x, 30.0);
}

}  // namespace
}  // namespace tavu
