/*
 * Checks the vector and segment geometry against results worked out by hand. The tables cover each
 * combination of horizontal, vertical and slanted lines that the code branches on, in both
 * argument orders where the kinds differ. Several answers lie outside the segments, to hold the
 * functions to infinite lines.
 */
#include "image/segment2d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavu;

TEST(CVector2, SetLength) {
    // The length is 5, so asking for 10 doubles both parts.
    CVector2<double> v(3, 4);
    v.SetLength(10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, 8);
    v.SetLength(1);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    CVector2<double> zero(0, 0);
    // A zero vector has no direction to scale, so it must stay zero instead of turning into NaN.
    zero.SetLength(5);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    CVector2<double> gone(3, 4);
    gone.SetLength(0);
    EXPECT_EQ(gone.x, 0);
    EXPECT_EQ(gone.y, 0);
    EXPECT_EQ(VectorLength(3, -4), 5);
}

TEST(IntersectLines, Cases) {
    // In the rows where ok is false, x and y are fillers that are not compared.
    struct Case {
        const char* what;
        TSegment2D s, t;
        bool ok;
        double x, y;
    } cases[] = {
        {"horizontal and vertical beyond both segments", {0, 5, 1, 5}, {10, 0, 10, 1}, true, 10, 5},
        {"vertical and horizontal", {10, 0, 10, 1}, {0, 5, 1, 5}, true, 10, 5},
        {"two horizontals", {0, 1, 5, 1}, {0, 2, 5, 2}, false, 0, 0},
        {"two verticals", {1, 0, 1, 5}, {2, 0, 2, 5}, false, 0, 0},
        {"a point counts as horizontal", {3, 3, 3, 3}, {0, 0, 1, 1}, true, 3, 3},
        {"horizontal and diagonal", {0, 4, 1, 4}, {0, 0, 1, 2}, true, 2, 4},
        {"vertical and diagonal", {3, 0, 3, 1}, {0, 0, 1, 2}, true, 3, 6},
        {"diagonal and horizontal", {0, 0, 1, 2}, {0, 4, 1, 4}, true, 2, 4},
        {"diagonal and vertical", {0, 0, 1, 2}, {3, 0, 3, 1}, true, 3, 6},
        {"parallel diagonals", {0, 0, 1, 1}, {0, 1, 1, 2}, false, 0, 0},
        {"crossing diagonals", {0, 0, 1, 1}, {0, 4, 1, 3}, true, 2, 2},
    };
    for (const Case& c : cases) {
        // The start value differs from every expected crossing, so returning true without writing
        // the point fails the test.
        CVector2<double> p(-99, -99);
        EXPECT_EQ(IntersectLines(c.s, c.t, &p), c.ok) << c.what;
        if (c.ok) {
            EXPECT_NEAR(p.x, c.x, 1e-12) << c.what;
            EXPECT_NEAR(p.y, c.y, 1e-12) << c.what;
        }
    }
}

TEST(ProjectPointOnLine, FootLiesOnTheInfiniteLine) {
    struct Case {
        const char* what;
        TSegment2D seg;
        CVector2<double> p;
        // In the first row the perpendicular from (4, 2) meets y = x at (3, 3), past the end (1,
        // 1), which shows that the foot is not clamped. In the last row the offsets 3 and 4 give
        // the distance 5.
        double fx, fy, dist;
    } cases[] = {
        {"diagonal, foot beyond the segment", {0, 0, 1, 1}, {4, 2}, 3, 3, std::sqrt(2.0)},
        {"horizontal", {0, 2, 5, 2}, {9, -1}, 9, 2, 3},
        {"vertical", {1, 0, 1, 5}, {-3, 7}, 1, 7, 4},
        {"both ends equal", {1, 1, 1, 1}, {4, 5}, 1, 1, 5},
    };
    for (const Case& c : cases) {
        double d, fx, fy;
        ProjectPointOnLine(c.seg, c.p, &d, &fx, &fy);
        EXPECT_NEAR(fx, c.fx, 1e-12) << c.what;
        EXPECT_NEAR(fy, c.fy, 1e-12) << c.what;
        EXPECT_NEAR(d, c.dist, 1e-12) << c.what;
    }
}

TEST(IsPointBesideSegment, BetweenThePerpendiculars) {
    // The perpendiculars are x = 0 and x = 10, so only the x of each point matters, however far
    // away its y is.
    TSegment2D seg(0, 0, 10, 0);
    EXPECT_TRUE(IsPointBesideSegment(seg, {0, 0}));
    EXPECT_TRUE(IsPointBesideSegment(seg, {10, 0}));
    EXPECT_TRUE(IsPointBesideSegment(seg, {0, 7}));  // on a perpendicular
    EXPECT_TRUE(IsPointBesideSegment(seg, {5, -3}));
    EXPECT_FALSE(IsPointBesideSegment(seg, {-0.1, 3}));
    EXPECT_FALSE(IsPointBesideSegment(seg, {10.1, 3}));
    // With equal ends the segment's direction is zero, both dot products are 0 and any point
    // counts as beside it.
    TSegment2D point(2, 2, 2, 2);
    EXPECT_TRUE(IsPointBesideSegment(point, {50, -9}));
}

TEST(LinePoint, AtXAndAtY) {
    CVector2<double> s(1, 1), e(3, 5);  // slope 2
    // Eight up at slope 2 is four across, so x = 1 + 4. Below, one step left of s goes down by 2,
    // to -1. Both points lie outside the segment.
    CVector2<double> a = LinePointAtY(s, e, 9);
    EXPECT_DOUBLE_EQ(a.x, 5);
    EXPECT_DOUBLE_EQ(a.y, 9);
    CVector2<double> b = LinePointAtX(s, e, 0);
    EXPECT_DOUBLE_EQ(b.x, 0);
    EXPECT_DOUBLE_EQ(b.y, -1);
}
