/*
 * Checks cubic evaluation, exact straightness and offsetting on single curves, then chord-sum
 * length and neighbour-derived handles on x/y pairs.
 */
#include "vector/bezier.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavu;

TEST(Bezier, EvaluateAndStraightness) {
    const CBezier b(1, 5, -3, 7);
    EXPECT_EQ(b.Evaluate(0), 1);
    EXPECT_EQ(b.Evaluate(1), 7);
    // At t = 0.5 the weights are 1, 3, 3, 1 over 8, giving 1.75.
    EXPECT_DOUBLE_EQ(b.Evaluate(0.5), (1 + 3 * 5 + 3 * -3 + 7) / 8.0);
    // t is not clamped: the cubic is extrapolated.
    EXPECT_DOUBLE_EQ(b.Evaluate(2), -1 * 1 + 3 * 2 * 1 * 5 + 3 * 4 * -1 * -3 + 8 * 7);

    EXPECT_TRUE(CBezier(2, 2, 9, 9).IsStraight());
    EXPECT_FALSE(CBezier(0, 1e-12, 1, 1).IsStraight());  // compared exactly
    EXPECT_FALSE(CBezier(0, 0, 1, 1 + 1e-15).IsStraight());
    EXPECT_TRUE(CBezier().IsStraight());

    CBezier c(1, 2, 3, 4);
    c.Offset(-1.5);
    EXPECT_EQ(c.p0, -0.5);
    EXPECT_EQ(c.p3, 2.5);
}

TEST(Bezier, ArcLength) {
    const CBezier x(0, 1, 2, 3), y(4, 4, 4, 4);
    EXPECT_EQ(BezierArcLength(x, y, 0), 0);
    // Evenly spaced control values make x(t) = 3t, so any chord count sums to 3 within rounding.
    for (int n : {1, 5, 16, 100}) EXPECT_NEAR(BezierArcLength(x, y, n), 3, 1e-12) << n;

    // Chords approach the curve from below and converge on a quarter circle's length.
    const double k = 0.5522847498307936;  // the usual circle handle
    const CBezier cx(1, 1, k, 0), cy(0, k, 1, 1);
    double last = 0;
    // Each count is a multiple of the one before, so evenly spaced finer chords subdivide the
    // coarser ones.
    for (int n : {2, 8, 32, 512}) {
        const double len = BezierArcLength(cx, cy, n);
        EXPECT_GT(len, last) << n;
        last = len;
    }
    EXPECT_NEAR(last, M_PI / 2, 1e-3);
}

TEST(Bezier, HandlesFromNeighbours) {
    CBezier x, y;
    BezierFromNeighbours({0, 0}, {10, 0}, {20, 10}, {30, 30}, &x, &y, 0.5);
    EXPECT_EQ(x.p0, 10);
    // The factor 0.5 scales the chord between an end's two neighbours: 20 - 0 here, 30 - 10 for
    // p2.
    EXPECT_EQ(x.p1, 10 + 0.5 * 20);
    EXPECT_EQ(x.p2, 20 - 0.5 * 20);
    EXPECT_EQ(x.p3, 20);
    EXPECT_EQ(y.p0, 0);
    EXPECT_EQ(y.p1, 0 + 0.5 * 10);
    EXPECT_EQ(y.p2, 10 - 0.5 * 30);
    EXPECT_EQ(y.p3, 10);
}
