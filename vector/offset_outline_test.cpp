/*
 * Checks the outlines CShape builds around a polyline and the two-ring frames CShape2 builds from
 * a polygon. Simple shapes are compared with corners worked out by hand; irregular ones are
 * measured edge by edge with SideDistance, which needs no expected coordinates. The last test
 * passes numbers that are not finite and expects a refusal, then a nearly folded line that must
 * give finite points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "vector/polygon_orientation.h"
#include "vector/shape.h"
#include "vector/shape2.h"
#include "vector/vector_test_util.h"

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;
using testing_util::ExpectPoints;

// Signed distance of q from the line through a and b, positive on the right-hand side on screen.
double SideDistance(const CVector2<double>& a, const CVector2<double>& b, const CVector2<double>& q) {
    // The cross product of the edge with the vector from a to q, divided by the edge length: a (0,
    // 0), b (10, 0) and q (0, 2) give 20 / 10 = 2. The points a and b must differ, or this is 0 /
    // 0.
    const double dx = b.x - a.x, dy = b.y - a.y;
    return (-(q.x - a.x) * dy + (q.y - a.y) * dx) / std::hypot(dx, dy);
}

const Points kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

}  // namespace

TEST(OffsetOutline, PolylineWorkedExamples) {
    struct Case {
        std::string name;
        Points line;
        double width;
        Points want;
    };
    // The expected outline follows one side from the first point to the last and returns along the
    // other. At the right angle the offset lines y = 1 and x = 9 meet in (9, 1), and y = -1 and x
    // = 11 in (11, -1).
    const Case cases[] = {
        {"two points", {{0, 0}, {10, 0}}, 4, {{0, 2}, {10, 2}, {10, -2}, {0, -2}}},
        {"collinear middle point",
         {{0, 0}, {5, 0}, {10, 0}},
         2,
         {{0, 1}, {5, 1}, {10, 1}, {10, -1}, {5, -1}, {0, -1}}},
        {"right angle",
         {{0, 0}, {10, 0}, {10, 10}},
         2,
         {{0, 1}, {9, 1}, {9, 10}, {11, 10}, {11, -1}, {0, -1}}},
    };
    for (const Case& c : cases) {
        CShape s;
        EXPECT_TRUE(s.MakePolylineOutline(c.line, c.width)) << c.name;
        ExpectPoints(s.points, c.want, c.name);
    }
    // One point leaves an earlier outline in place.
    CShape s;
    s.MakeRect(0, 0, 2, 2, 0);
    EXPECT_FALSE(s.MakePolylineOutline({{5, 5}}, 3));
    EXPECT_EQ(s.points.size(), 4u);
}

// Each side of the outline runs parallel to its polyline edge at half the width, and each inset
// ring edge at the full width inside its polygon edge.
TEST(OffsetOutline, OffsetsKeepTheirDistance) {
    const Points line = {{0, 0}, {40, 10}, {70, 50}, {60, 90}, {100, 120}, {160, 110}};
    CShape s;
    ASSERT_TRUE(s.MakePolylineOutline(line, 6));
    const size_t n = line.size();
    ASSERT_EQ(s.points.size(), 2 * n);
    for (size_t j = 0; j + 1 < n; ++j) {
        // Point k of the first side faces point 2n - 1 - k on the way back: with 6 points, 0 pairs
        // with 11. Inner corners are measured against both edges that meet there.
        for (size_t k : {j, j + 1}) {
            EXPECT_NEAR(SideDistance(line[j], line[j + 1], s.points[k]), 3, 1e-9) << j;
            EXPECT_NEAR(SideDistance(line[j], line[j + 1], s.points[2 * n - 1 - k]), -3, 1e-9) << j;
        }
    }

    // An irregular polygon with a reflex corner, listed both ways round.
    Points poly = {{0, 0}, {120, 10}, {90, 60}, {130, 120}, {10, 100}};
    for (int pass = 0; pass < 2; ++pass) {
        CShape2 frame;
        ASSERT_TRUE(frame.MakeFrame(poly, 8, true));
        ASSERT_EQ(frame.rings.size(), 2u);
        ExpectPoints(frame.rings[1], poly, "ring 1 is the polygon");
        const int32_t o = PolygonOrientation(poly);
        EXPECT_EQ(o, pass == 0 ? -1 : 1);
        const size_t m = poly.size();
        for (size_t i = 0; i < m; ++i) {
            const size_t j = (i + 1) % m;
            // Inwards is the right-hand side for a clockwise polygon, the left for the other.
            const double inside = o == -1 ? 8 : -8;
            EXPECT_NEAR(SideDistance(poly[i], poly[j], frame.rings[0][i]), inside, 1e-9) << pass << " " << i;
            EXPECT_NEAR(SideDistance(poly[i], poly[j], frame.rings[0][j]), inside, 1e-9) << pass << " " << i;
        }
        // Reversing the list turns the orientation from -1 to 1 for the second pass, and the sign
        // of the expected distance changes with it.
        std::reverse(poly.begin(), poly.end());
    }
}

TEST(OffsetOutline, FrameWorkedExamples) {
    CShape2 frame;
    ASSERT_TRUE(frame.MakeFrame(kSquare, 10, true));
    ExpectPoints(frame.rings[0], {{10, 10}, {90, 10}, {90, 90}, {10, 90}}, "inset");
    ExpectPoints(frame.rings[1], kSquare, "outline");
    ASSERT_TRUE(frame.MakeFrame({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 10, true));
    ExpectPoints(frame.rings[0], {{10, 10}, {10, 90}, {90, 90}, {90, 10}}, "inset, other way round");
    // With false the width is split about each edge, 5 inwards and 5 outwards, so ring 1 is no
    // longer the polygon itself.
    ASSERT_TRUE(frame.MakeFrame(kSquare, 10, false));
    ExpectPoints(frame.rings[0], {{5, 5}, {95, 5}, {95, 95}, {5, 95}}, "centred inner");
    ExpectPoints(frame.rings[1], {{-5, -5}, {105, -5}, {105, 105}, {-5, 105}}, "centred outer");

    // Five leftover rings show that an empty polygon still succeeds and leaves exactly two empty
    // ones.
    frame.rings.assign(5, kSquare);
    ASSERT_TRUE(frame.MakeFrame({}, 10, true));
    ASSERT_EQ(frame.rings.size(), 2u);
    EXPECT_TRUE(frame.rings[0].empty() && frame.rings[1].empty());

    EXPECT_EQ(PolygonOrientation(kSquare), -1);
    EXPECT_EQ(PolygonOrientation({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), 1);
    EXPECT_EQ(PolygonOrientation({{0, 0}, {10, 10}}), 0);
    EXPECT_EQ(PolygonOrientation({{0, 0}, {10, 0}, {20, 0}}), 0);
}

TEST(OffsetOutline, HostileNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    CShape s;
    EXPECT_FALSE(s.MakePolylineOutline({{0, 0}, {10, 0}}, nan));
    EXPECT_TRUE(s.points.empty());
    EXPECT_FALSE(s.MakePolylineOutline({{0, 0}, {inf, 0}, {10, 10}}, 2));
    EXPECT_TRUE(s.points.empty());
    CShape2 frame;
    EXPECT_FALSE(frame.MakeFrame(kSquare, inf, true));
    EXPECT_EQ(frame.rings.size(), 2u);
    EXPECT_TRUE(frame.rings[0].empty());
    EXPECT_FALSE(frame.MakeFrame({{0, 0}, {nan, 0}, {10, 10}}, 2, false));
    EXPECT_TRUE(frame.rings[1].empty());

    // A hairpin whose offset lines are all but parallel stays finite.
    ASSERT_TRUE(s.MakePolylineOutline({{0, 0}, {1e6, 0}, {0, 1e-300}}, 2));
    // The edge vectors (1e6, 0) and (-1e6, 1e-300) have a cross product of only 1e-294, so a
    // corner found by dividing by it could leave the finite range.
    for (const auto& p : s.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}
