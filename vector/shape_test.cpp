/*
 * Checks CShape's outline makers in four ways: exact points and counts from a table, distances of
 * corners from a centre, a grid of points tested against the outline with IsPointInPolygon, and
 * arguments that are huge or not finite. A maker replaces the shape's points and answers whether
 * it succeeded, or for a star how many points it made, so several makers can run one after another
 * on one CShape. The last test covers the point transforms, which change a list in place, so a
 * call there works on what the call before it left.
 */
#include "vector/shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "image/point_in_polygon.h"
#include "vector/point_transforms.h"
#include "vector/sample_count.h"
#include "vector/vector_test_util.h"

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;
using testing_util::kPi, testing_util::kNaN, testing_util::kInf, testing_util::ExpectPoints;

}  // namespace

TEST(Shape, WorkedExamples) {
    // The star of no corners also leaves want empty, since its count of 0 already says everything.
    struct Case {
        std::string name;
        std::function<void(CShape&)> make;
        size_t count;
        Points want;  // empty: only the count is checked
    };
    // Rectangles and ellipses are given by centre and full size: centre (10, 20) with size 4 x 2
    // spans x 8 to 12 and y 19 to 21. A round rect has four arcs of steps + 1 points, so 16, 196
    // and 256 steps give 4 x 17 = 68, 4 x 197 = 788 and 4 x 257 = 1028. Segment and diamond widths
    // are measured from the axis to one side: the diamond of width 2 reaches x = -2 and 2, at 0.25
    // of its length 10, which is y = 2.5.
    const Case cases[] = {
        {"rect", [](CShape& s) { s.MakeRect(10, 20, 4, 2, 0); }, 4, {{8, 19}, {12, 19}, {12, 21}, {8, 21}}},
        {"rect quarter turn",
         [](CShape& s) { s.MakeRect(0, 0, 4, 2, kPi / 2); },
         4,
         {{1, -2}, {1, 2}, {-1, 2}, {-1, -2}}},
        {"rect mirrored by a negative width",
         [](CShape& s) { s.MakeRect(0, 0, -4, 2, 0); },
         4,
         {{2, -1}, {-2, -1}, {-2, 1}, {2, 1}}},
        {"rect with midpoints",
         [](CShape& s) { s.MakeRectWithMidpoints(0, 0, 4, 2, 0); },
         8,
         {{-2, -1}, {0, -1}, {2, -1}, {2, 0}, {2, 1}, {0, 1}, {-2, 1}, {-2, 0}}},
        {"round rect 100x60 rate 1 (16 steps)",
         [](CShape& s) { s.MakeRoundRect(0, 0, 100, 60, 0, 1); },
         68,
         {}},
        {"round rect r 1000 (196 steps)",
         [](CShape& s) { s.MakeRoundRect(0, 0, 4000, 2000, 0, 1); },
         788,
         {}},
        {"round rect r 3000 (capped at 256)",
         [](CShape& s) { s.MakeRoundRect(0, 0, 6000, 6000, 0, 1); },
         1028,
         {}},
        {"ellipse 0x0", [](CShape& s) { s.MakeEllipse(5, 6, 0, 0, 0); }, 32, Points(32, {5, 6})},
        {"ellipse radius 1000 (capped at 512)",
         [](CShape& s) { s.MakeEllipse(0, 0, 2000, 500, 0); },
         512,
         {}},
        {"ellipse radius 100 (78 points)", [](CShape& s) { s.MakeEllipse(0, 0, 50, 200, 0); }, 78, {}},
        {"star",
         [](CShape& s) { s.MakeStar(50, 50, 45, 0.5, 2); },
         4,
         {{50, 5}, {72.5, 50}, {50, 95}, {27.5, 50}}},
        {"star of no corners", [](CShape& s) { s.MakeStar(50, 50, 45, 0.5, 0); }, 0, {}},
        {"tapered band",
         [](CShape& s) { s.MakeTaperedSegment(0, 0, 1, 10, 0, 3); },
         4,
         {{0, 1}, {0, -1}, {10, -3}, {10, 3}}},
        {"wedge", [](CShape& s) { s.MakeWideSegment(0, 0, 10, 0, 2); }, 3, {{0, 2}, {0, -2}, {10, 0}}},
        {"wedge of zero length", [](CShape& s) { s.MakeWideSegment(3, 4, 3, 4, 2); }, 3, Points(3, {3, 4})},
        {"diamond",
         [](CShape& s) { s.MakeDiamond(0, 0, 0, 10, 2, 0.25); },
         4,
         {{0, 0}, {-2, 2.5}, {0, 10}, {2, 2.5}}},
    };
    for (const Case& c : cases) {
        CShape s;
        // The stale point makes appending visible: a rectangle would then count 5 points instead
        // of 4.
        s.points = {{99, 99}};  // every maker starts from an empty list
        c.make(s);
        EXPECT_EQ(s.points.size(), c.count) << c.name;
        if (!c.want.empty()) ExpectPoints(s.points, c.want, c.name);
        // Makers are expected to leave bounds empty, so the outline's extent cannot be read from
        // it right after one.
        EXPECT_TRUE(s.bounds.IsEmpty()) << c.name;
    }
}

TEST(Shape, RoundRectCornersAndStarRadii) {
    // Rate 0 collapses every arc onto the corner itself: 17 copies of each corner in turn.
    CShape s;
    s.MakeRoundRect(0, 0, 10, 6, 0, 0);
    // A wrong count has to stop the test here, because the loop below indexes 68 points.
    ASSERT_EQ(s.points.size(), 68u);
    const Points corners = {{-5, -3}, {5, -3}, {5, 3}, {-5, 3}};
    // The first corner's 17 copies are split across the ends of the list. Index 0 gives 16 / 17 =
    // 0, indexes 1 to 17 give corner 1, 18 to 34 corner 2, 35 to 51 corner 3, and 52 to 67 give 4
    // % 4 = 0 again, the other 16 copies.
    for (size_t i = 0; i < 68; ++i) {
        // The list starts at the left end of the top edge, which is the top-left corner.
        const auto& want = corners[(i + 16) / 17 % 4];
        EXPECT_NEAR(s.points[i].x, want.x, 1e-12) << i;
        EXPECT_NEAR(s.points[i].y, want.y, 1e-12) << i;
    }

    // Ratio 1 gives a regular polygon of 2 x count corners on one circle, the first straight up.
    EXPECT_EQ(s.MakeStar(10, 20, 5, 1, 5), 10);
    // y grows downwards, so straight up from the centre is 20 - 5 = 15.
    ExpectPoints({s.points[0]}, {{10, 15}}, "star top");
    for (const auto& p : s.points) EXPECT_NEAR(std::hypot(p.x - 10, p.y - 20), 5, 1e-12);
    s.MakeStar(0, 0, 10, 0.3, 7);
    // Outer and inner corners alternate, starting with an outer one: even indexes lie at radius
    // 10, odd ones at 10 x 0.3 = 3.
    for (size_t i = 0; i < s.points.size(); ++i)
        EXPECT_NEAR(std::hypot(s.points[i].x, s.points[i].y), i % 2 ? 3 : 10, 1e-12) << i;
}

// Every grid point well inside the true shape is inside the outline and every point well outside
// is outside it, as the scan converter sees the outline.
TEST(Shape, OutlineHoldsItsInteriorAndNotItsExterior) {
    struct Case {
        std::string name;
        std::function<void(CShape&)> make;
        // Signed distance-like measure: below -margin inside, above +margin outside.
        std::function<double(double, double)> side;
    };
    const double cx = 60, cy = 50, angle = 0.4;
    // Turns the offset from the centre by -angle, undoing the turn the maker applied, so the
    // measures below can work with upright shapes.
    auto local = [=](double x, double y) {  // into the shape's unturned frame
        const double dx = x - cx, dy = y - cy;
        return CVector2<double>(dx * std::cos(angle) + dy * std::sin(angle),
                                -dx * std::sin(angle) + dy * std::cos(angle));
    };
    // Signed distance to a rounded rectangle with half sizes hw and hh. The hypot term counts
    // outside the inner box that is smaller by r, the min term inside it. With 35, 20 and r 16,
    // the local point (35, 0) has qx 16 and qy -4, giving 16 + 0 - 16 = 0, on the edge; the centre
    // gives 0 - 4 - 16 = -20, the way to the nearest long side.
    auto roundRectSide = [=](double x, double y, double hw, double hh, double r) {
        const CVector2<double> p = local(x, y);
        const double qx = std::fabs(p.x) - (hw - r), qy = std::fabs(p.y) - (hh - r);
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    };
    // The measures take half sizes where the makers take full ones. The round rect's radius is its
    // rate times half the shorter side: 0.8 x 20 = 16.
    const Case cases[] = {
        {"turned rect", [=](CShape& s) { s.MakeRect(cx, cy, 70, 30, angle); },
         [=](double x, double y) { return roundRectSide(x, y, 35, 15, 0); }},
        {"turned round rect", [=](CShape& s) { s.MakeRoundRect(cx, cy, 70, 40, angle, 0.8); },
         [=](double x, double y) { return roundRectSide(x, y, 35, 20, 16); }},
        {"turned ellipse", [=](CShape& s) { s.MakeEllipse(cx, cy, 80, 40, angle); },
         [=](double x, double y) {
             // At local (44, 0), 4 beyond the long end, this gives (1.1 - 1) x 20 = 2, so more
             // points near the ends go unchecked but none is put on the wrong side.
             const CVector2<double> p = local(x, y);
             // Distance scaled by the smaller radius: a safe under-estimate of the true distance.
             return (std::hypot(p.x / 40, p.y / 20) - 1) * 20;
         }},
        {"tapered band", [](CShape& s) { s.MakeTaperedSegment(10, 10, 4, 100, 70, 12); },
         [](double x, double y) {
             // u runs along the axis from (10, 10) to (100, 70) and v across it, both in pixels
             // because (ux, uy) has length 1.
             const double len = std::hypot(90, 60), ux = 90 / len, uy = 60 / len;
             const double u = (x - 10) * ux + (y - 10) * uy, v = -(x - 10) * uy + (y - 10) * ux;
             // The half width grows evenly from 4 at u = 0 to 12 at u = len.
             const double hw = 4 + 8 * u / len;
             // The largest of the three is negative only when the point is within both ends and
             // both sides. Halving it means a value of 3 is needed to pass the margin of 1.5.
             return std::max({-u, u - len, std::fabs(v) - hw}) * 0.5;  // steep sides: be generous
         }},
    };
    for (const Case& c : cases) {
        CShape s;
        c.make(s);
        int inside = 0, outside = 0;
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 120; ++x) {
                const double d = c.side(x, y);
                // Points within 1.5 of the edge are left out, as the outline is made of straight
                // pieces and may differ slightly from the true curve there.
                if (d < -1.5) {
                    EXPECT_TRUE(IsPointInPolygon(s.points, x, y)) << c.name << " at " << x << "," << y;
                    ++inside;
                } else if (d > 1.5) {
                    EXPECT_FALSE(IsPointInPolygon(s.points, x, y)) << c.name << " at " << x << "," << y;
                    ++outside;
                }
            }
        }
        EXPECT_GT(inside, 100) << c.name;  // the grid really samples both sides
        EXPECT_GT(outside, 100) << c.name;
    }
}

// Scripts pass any number: an outline that would hold a point that is not finite is refused,
// and counts are bounded before they become integers.
TEST(Shape, HostileArgumentsAreRefusedOrBounded) {
    // Each entry puts v into one argument and keeps the others ordinary, so a refusal can only
    // come from that argument. MakeStar answers a count, hence the comparison with 0.
    const std::function<bool(CShape&, double)> makers[] = {
        [](CShape& s, double v) { return s.MakeRect(v, 0, 10, 10, 0); },
        [](CShape& s, double v) { return s.MakeRect(0, 0, 10, 10, v); },
        [](CShape& s, double v) { return s.MakeRectWithMidpoints(0, 0, v, 10, 0); },
        [](CShape& s, double v) { return s.MakeRoundRect(0, 0, 10, v, 0, 1); },
        [](CShape& s, double v) { return s.MakeRoundRect(0, 0, 10, 10, 0, v); },
        [](CShape& s, double v) { return s.MakeEllipse(0, 0, v, 10, 0); },
        [](CShape& s, double v) { return s.MakeEllipse(0, v, 10, 10, 0); },
        [](CShape& s, double v) { return s.MakeStar(0, 0, v, 0.5, 5) != 0; },
        [](CShape& s, double v) { return s.MakeStar(0, 0, 10, v, 5) != 0; },
        [](CShape& s, double v) { return s.MakeTaperedSegment(0, 0, v, 10, 0, 1); },
        [](CShape& s, double v) { return s.MakeWideSegment(0, 0, v, 0, 1); },
        [](CShape& s, double v) { return s.MakeDiamond(0, 0, 10, 0, 1, v); },
    };
    for (double v : {kNaN, kInf, -kInf}) {
        for (size_t k = 0; k < std::size(makers); ++k) {
            CShape s;
            // Starting from a filled outline shows that a refusal also clears the points, not just
            // that it adds none.
            s.MakeRect(0, 0, 1, 1, 0);
            EXPECT_FALSE(makers[k](s, v)) << "maker " << k << " with " << v;
            EXPECT_TRUE(s.points.empty()) << "maker " << k << " with " << v;
        }
    }
    // Huge but finite sizes keep the point counts at their caps.
    CShape s;
    EXPECT_TRUE(s.MakeEllipse(0, 0, 1e300, 1e300, 0));
    EXPECT_EQ(s.points.size(), 512u);
    EXPECT_TRUE(s.MakeRoundRect(0, 0, 1e300, 1e300, 0, 1e6));
    EXPECT_EQ(s.points.size(), 1028u);
    EXPECT_TRUE(s.MakeRoundRect(0, 0, 100, 100, 0, -5));  // a negative radius still gets 16 steps
    EXPECT_EQ(s.points.size(), 68u);
    // Twice the largest int32 does not fit in an int32, so the corner count has to be bounded
    // before it is doubled.
    EXPECT_EQ(s.MakeStar(0, 0, 10, 0.5, std::numeric_limits<int32_t>::max()), 2 * kMaxStarCount);
    // A negative count makes no points, and the outline of the call before must be gone too.
    EXPECT_EQ(s.MakeStar(0, 0, 10, 0.5, std::numeric_limits<int32_t>::min()), 0);
    EXPECT_TRUE(s.points.empty());
    // Overflow inside the arithmetic is caught as well.
    EXPECT_FALSE(s.MakeRect(1.7e308, 0, 1.7e308, 10, 1));
    EXPECT_TRUE(s.points.empty());
}

TEST(PointTransforms, ScaleTurnAndTurnAbout) {
    Points p = {{1, 0}, {2, 3}};
    // Scaling comes before the offset: (2, 3) becomes (4, -3), then (14, 17).
    ScaleOffsetPoints(p, 10, 20, 2, -1);
    ExpectPoints(p, {{12, 20}, {14, 17}}, "scale and offset");
    RotatePoints(p, kPi / 2);
    ExpectPoints(p, {{-20, 12}, {-17, 14}}, "quarter turn about the origin");
    p = {{3, 1}, {1, 1}};
    // The offset (2, 0) from the centre turns into (0, 2), giving (1, 3); the point at the centre
    // stays put.
    RotatePointsAbout(p, 1, 1, kPi / 2);
    ExpectPoints(p, {{1, 3}, {1, 1}}, "quarter turn about (1, 1)");
    RotatePointsAbout(p, 5, 5, 0);
    ExpectPoints(p, {{1, 3}, {1, 1}}, "no turn");
}
