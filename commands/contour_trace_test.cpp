/*
 * Checks the tracer in two ways. Random masks are traced, the outline is filled again and the
 * result is compared with a second answer, which floods in from outside the image instead of
 * walking corners. Small hand-made masks pin down exact corners, joined contacts, the start of the
 * walk and holes. The tracer changes the mask it is given, so the expected picture is computed
 * after the trace. A last test covers polyline simplification, which works on point lists alone.
 */
#include "commands/contour_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "commands/polyline_simplify.h"
#include "image/fill_test_util.h"
#include "image/poly_fill_tiles8.h"

namespace tavu {
// Has to sit in namespace tavu: std::find and the vector comparison look it up through the
// namespace of the argument type. The comparison is exact, which suits corners at whole pixel
// positions.
inline bool operator==(const CVector2<double>& a, const CVector2<double>& b) {
    return a.x == b.x && a.y == b.y;
}
}  // namespace tavu

using namespace tavu;
using testing_util::TLcg;

namespace {

using Points = std::vector<CVector2<double>>;

struct TBits : CImageTile1 {
    TBits(int32_t w, int32_t h) { Resize(w, h); }
    void Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) SetPixel(x, y, 1);
    }
};

// What the outer boundary of the seed's region encloses: every pixel of the image that cannot be
// reached from outside the image without crossing the region (4-neighbours), after the corner-only
// contacts were joined.
void Enclosed(const CImageTile1& mask, int32_t sx, int32_t sy, CImageTile8& out) {
    const int32_t W = int32_t(mask.width), H = int32_t(mask.height);
    // The region: 4-connected set pixels from the seed.
    CImageTile8 region;
    region.Resize(W, H);
    std::deque<std::pair<int32_t, int32_t>> q{{sx, sy}};
    region.SetPixel(sx, sy, 1);
    const int32_t d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop_front();
        for (auto& e : d) {
            const int32_t nx = x + e[0], ny = y + e[1];
            if (mask.IsInside(nx, ny) && mask.GetPixel(nx, ny) && !region.GetPixel(nx, ny)) {
                region.SetPixel(nx, ny, 1);
                q.push_back({nx, ny});
            }
        }
    }
    // The outside: from a frame one pixel around the image, through pixels not in the region.
    CImageTile8 outside;
    // The frame joins the background on all sides of the image, so one start at (0, 0) is enough
    // even where the region runs from edge to edge. Position (nx, ny) here is image pixel (nx - 1,
    // ny - 1).
    outside.Resize(W + 2, H + 2);
    q.push_back({0, 0});
    outside.SetPixel(0, 0, 1);
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop_front();
        for (auto& e : d) {
            const int32_t nx = x + e[0], ny = y + e[1];
            if (!outside.IsInside(nx, ny) || outside.GetPixel(nx, ny)) continue;
            if (region.IsInside(nx - 1, ny - 1) && region.GetPixel(nx - 1, ny - 1)) continue;
            outside.SetPixel(nx, ny, 1);
            q.push_back({nx, ny});
        }
    }
    out.Resize(W, H);
    // Holes, and anything standing in them, stay unreached and count as enclosed, since an outer
    // boundary alone cannot leave them out.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (!outside.GetPixel(x + 1, y + 1)) out.SetPixel(x, y, 255);
}

// The boundary filled again, by whole pixels.
void Refill(const Points& outline, int32_t w, int32_t h, CImageTile8& out) {
    out.Resize(w, h);
    TPolyFillParam p;
    FillPolygonTiles8(&out, outline, 255, 255, p);
}

TEST(ContourTrace, BoundaryRefilledCoversExactlyTheRegion) {
    TLcg r(5);
    for (int trial = 0; trial < 12; ++trial) {
        const int32_t W = 140, H = 150;
        TBits bits(W, H);
        // Random boxes and single pixels: regions with holes, diagonal contacts and spurs.
        for (int i = 0; i < 25; ++i) {
            const int32_t x = int32_t(r.Below(W - 10)), y = int32_t(r.Below(H - 10));
            bits.Box(x, y, x + 1 + int32_t(r.Below(30)), y + 1 + int32_t(r.Below(30)));
        }
        for (int i = 0; i < 200; ++i) bits.SetPixel(int32_t(r.Below(W)), int32_t(r.Below(H)), 0);
        int32_t sx = -1, sy = -1;
        for (int32_t y = H / 2; y < H && sx < 0; ++y)
            for (int32_t x = 0; x < W; ++x)
                if (bits.GetPixel(x, y)) {
                    sx = x;
                    sy = y;
                    break;
                }
        ASSERT_GE(sx, 0);
        Points outline;
        ASSERT_TRUE(TraceMaskBoundary(&bits, sx, sy, outline)) << trial;
        CImageTile8 want, got;
        Enclosed(bits, sx, sy, want);  // bits now has its corner contacts joined
        Refill(outline, W, H, got);
        EXPECT_EQ(testing_util::FirstDifference(got, want, W, H), "") << trial;
    }
}

TEST(ContourTrace, SinglePixelAndRectangle) {
    TBits one(20, 20);
    one.SetPixel(5, 6, 1);
    Points walk;
    ASSERT_TRUE(TraceMaskBoundary(&one, 5, 6, walk));
    // From (5, 6) the edge to the right comes first in the walk's order; at (6, 6) left leads
    // back, so it goes down, then left, then up to the start, which is not repeated at the end.
    EXPECT_EQ(walk, (Points{{5, 6}, {6, 6}, {6, 7}, {5, 7}}));

    TBits box(300, 200);
    box.Box(130, 40, 170, 90);
    Points corners;
    // The walk starts below the seed at (150, 90), in the middle of the bottom side, so four
    // points remain only if the clean-up also removes the start of the list.
    ASSERT_TRUE(TraceMaskContour(&box, 150, 60, corners, false));
    ASSERT_EQ(corners.size(), 4u);
    for (const auto& c : Points{{130, 40}, {170, 40}, {170, 90}, {130, 90}})
        EXPECT_NE(std::find(corners.begin(), corners.end(), c), corners.end()) << c.x << "," << c.y;

    TBits none(10, 10);
    EXPECT_FALSE(TraceMaskContour(&none, 3, 3, corners, true));
}

TEST(ContourTrace, DiagonalContactIsJoinedAndBottomRegionStartsOnTheBorder) {
    TBits bits(10, 10);
    bits.SetPixel(2, 2, 1);
    bits.SetPixel(3, 3, 1);
    Points walk;
    ASSERT_TRUE(TraceMaskBoundary(&bits, 2, 2, walk));
    EXPECT_EQ(bits.GetPixel(3, 2), 1);  // the top-right pixel of the 2 x 2 block
    // Three pixels in an L have 3 * 4 - 2 * 2 = 8 unit edges, and the walk gives one point for
    // each.
    EXPECT_EQ(walk.size(), 8u);

    TBits column(10, 10);
    column.Box(4, 3, 6, 10);
    walk.clear();
    ASSERT_TRUE(TraceMaskBoundary(&column, 4, 5, walk));
    // Going down from row 5, the corners on the left side have up and down edges alone, so the
    // search runs on to y = 10, the image height, where the bottom edge begins.
    EXPECT_EQ(walk.front(), (CVector2<double>{4, 10}));
}

TEST(ContourTrace, ClickInsideARingTracesItsOuterEdge) {
    // A panel outline: a ring whose hole lies straight below the clicked pixel.
    TBits ring(100, 100);
    ring.Box(10, 10, 90, 90);
    for (int32_t y = 30; y < 70; ++y)
        for (int32_t x = 30; x < 70; ++x) ring.SetPixel(x, y, 0);
    Points walk;
    // The search down from (50, 20) meets the hole first, at (50, 30). That walk closes but misses
    // the outer corner (10, 10), so its points are dropped and the boundary is walked again from
    // there.
    ASSERT_TRUE(TraceMaskBoundary(&ring, 50, 20, walk));
    EXPECT_NE(std::find(walk.begin(), walk.end(), CVector2<double>{10, 10}), walk.end());
    EXPECT_EQ(std::find(walk.begin(), walk.end(), CVector2<double>{30, 30}), walk.end());
}

TEST(ContourTrace, BoundaryCornersAndDiagonalPairs) {
    TBits bits(4, 4);
    bits.SetPixel(1, 1, 1);
    EXPECT_EQ(GetBoundaryEdges(bits, 1, 1, 1), kEdgeRight | kEdgeDown);
    EXPECT_EQ(GetBoundaryEdges(bits, 2, 2, 1), kEdgeUp | kEdgeLeft);
    EXPECT_EQ(GetBoundaryEdges(bits, 0, 0, 1), 0);
    bits.SetPixel(2, 2, 1);
    EXPECT_EQ(ClassifyDiagonalPair(bits, 2, 2, 1), 1);
    TBits other(4, 4);
    other.SetPixel(2, 1, 1);
    other.SetPixel(1, 2, 1);
    EXPECT_EQ(ClassifyDiagonalPair(other, 2, 2, 1), 2);
    EXPECT_EQ(ClassifyDiagonalPair(other, 1, 1, 1), 0);
}

TEST(SimplifyPolylineByAngle, WorkedExamples) {
    Points l = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    SimplifyPolylineByAngle(l, 15.0);
    EXPECT_EQ(l, (Points{{0, 0}, {2, 0}, {2, 2}}));

    // A circle sampled every 2 degrees: turns add up to 16 degrees at every 8th point.
    Points circle;
    for (int i = 0; i <= 180; ++i) {
        const double a = i * 2 * 3.14159265358979323846 / 180;
        circle.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    Points kept = circle;
    SimplifyPolylineByAngle(kept, 15.0);
    ASSERT_GE(kept.size(), 3u);
    EXPECT_EQ(kept[1], circle[8]);
    EXPECT_EQ(kept[2], circle[16]);
    // Point 180 is no multiple of 8 (22 * 8 = 176), so it is kept as the end of the line, not
    // because of its turn.
    EXPECT_EQ(kept.back(), circle.back());

    Points two = {{0, 0}, {5, 5}};
    SimplifyPolylineByAngle(two, 15.0);
    EXPECT_EQ(two.size(), 2u);
}

}  // namespace
