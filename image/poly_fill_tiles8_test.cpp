/*
 * Runs the 8-bit tile fills on small grids and checks single pixels, painted bounds, the touched
 * area and the return value. RectPoints and Star build the outlines, and Param switches fractional
 * and subRows together, so a test can loop over plain and anti-aliased drawing with the same
 * expectations. Some tests fill one grid several times to see how a later fill meets the earlier
 * pixels.
 */
#include "image/poly_fill_tiles8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;

// The corners run clockwise on screen and the first is not repeated, as the fill closes the ring
// itself.
Points RectPoints(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Points Star(double cx, double cy, double r) {
    Points p;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees from the top join every second corner, so the outline crosses
        // itself and goes round the centre twice.
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A w x h grid declared and sized in one line.
struct TGrid : CImageTile8 {
    TGrid(int32_t w, int32_t h) { Resize(w, h); }
};

TPolyFillParam Param(bool aa) {
    TPolyFillParam p;
    p.fractional = aa;
    p.subRows = aa;
    return p;
}

TEST(PolyFillTiles8, RectangleCoversWholePixels) {
    for (bool aa : {false, true}) {
        TGrid g(300, 200);
        TPolyFillParam p = Param(aa);
        EXPECT_EQ(FillPolygonTiles8(&g, RectPoints(10, 10, 20, 20), 200, 255, p), 1);
        // Sample lines lie slightly below their nominal position, so row 10 meets the vertical
        // sides and row 20 no longer does. Pixels 10 to 19 are painted in both directions.
        EXPECT_EQ(g.GetPixelBounds(), NRECT(10, 10, 10, 10)) << aa;
        EXPECT_EQ(g.GetPixel(10, 10), 200);
        EXPECT_EQ(g.GetPixel(19, 19), 200);
        EXPECT_EQ(g.CountTiles(), 1);
        // Row 9 is scanned as well but meets no side, so the touched area starts at 10.
        EXPECT_EQ(p.touched.y, 10);
    }
}

TEST(PolyFillTiles8, HalfPixelEdgeGetsTruncatedCoverage) {
    TGrid g(100, 100);
    TPolyFillParam p = Param(true);
    FillPolygonTiles8(&g, RectPoints(10.5, 10, 20, 20), 255, 255, p);
    EXPECT_EQ(g.GetPixel(10, 15), 128);
    EXPECT_EQ(g.GetPixel(11, 15), 255);
    TGrid h(100, 100);
    TPolyFillParam q = Param(true);
    FillPolygonTiles8(&h, RectPoints(10.5, 10, 20, 20), 100, 255, q);
    // Coverage 128 blends 100 over an empty pixel: 12800 / 255 = 50.
    EXPECT_EQ(h.GetPixel(10, 15), 100 * 128 / 255);
}

TEST(PolyFillTiles8, StarByEvenOddAndWinding) {
    for (bool aa : {false, true}) {
        TGrid even(200, 200), winding(200, 200);
        TPolyFillParam p1 = Param(aa), p2 = Param(aa);
        FillPolygonTiles8(&even, Star(100, 100, 80), 255, 255, p1);
        FillPolygonWindingTiles8(&winding, Star(100, 100, 80), 255, 255, p2);
        // The outline winds twice round the centre: even-odd counts that as outside, non-zero as
        // inside. In the arms it winds once, so both rules fill them.
        EXPECT_EQ(even.GetPixel(100, 100), 0) << aa;
        EXPECT_EQ(winding.GetPixel(100, 100), 255) << aa;
        EXPECT_EQ(even.GetPixel(100, 40), 255) << aa;  // a point of the star
        EXPECT_EQ(winding.GetPixel(100, 40), 255) << aa;
    }
}

TEST(PolyFillTiles8, RingsCutHolesAndUnusableRingsFillNothing) {
    TGrid g(100, 100);
    TPolyFillParam p;
    const std::vector<Points> rings = {RectPoints(10, 10, 60, 60), RectPoints(20, 20, 50, 50)};
    EXPECT_EQ(FillPolygonRingsTiles8(&g, rings, 255, 255, p), 1);
    EXPECT_EQ(g.GetPixel(15, 15), 255);
    // Row 30 is crossed at 10, 20, 50 and 60, and pixel 30 falls between the pairs 10 to 20 and 50
    // to 60.
    EXPECT_EQ(g.GetPixel(30, 30), 0);
    TGrid e(100, 100);
    TPolyFillParam q;
    EXPECT_EQ(FillPolygonRingsTiles8(&e, {{{1, 1}, {5, 5}}, {}}, 255, 255, q), 0);
    EXPECT_EQ(FillPolygonRingsTiles8(&e, {}, 255, 255, q), 0);
    EXPECT_FALSE(e.HasTiles());
    EXPECT_TRUE(q.touched.IsEmpty());
}

TEST(PolyFillTiles8, EdgeCases) {
    TGrid g(100, 100);
    TPolyFillParam p;
    // Two equal points: zero-area spans draw nothing, but the rows were scanned.
    EXPECT_EQ(FillPolygonTiles8(&g, {{10, 10}, {10, 10}, {30, 30}}, 255, 255, p), 1);
    EXPECT_FALSE(g.HasTiles());
    EXPECT_EQ(FillPolygonTiles8(&g, {{10, 10}, {20, 20}}, 255, 255, p), 0);
    // The range -50 to -10 ends above row 0 and 150 to 200 starts below the last row, so both
    // return 0 before a row is scanned.
    EXPECT_EQ(FillPolygonTiles8(&g, RectPoints(10, -50, 20, -10), 255, 255, p), 0);
    EXPECT_EQ(FillPolygonTiles8(&g, RectPoints(10, 150, 20, 200), 255, 255, p), 0);
    // Far outside to the sides and half rows.
    TPolyFillParam half;
    half.halfRows = true;
    // The span ends are clipped to 0 and 100, so both border columns are filled; row 11 is odd and
    // stays empty.
    EXPECT_EQ(FillPolygonTiles8(&g, RectPoints(-1e6, 10, 1e6, 20), 255, 255, half), 1);
    EXPECT_EQ(g.GetPixel(0, 10), 255);
    EXPECT_EQ(g.GetPixel(99, 12), 255);
    EXPECT_EQ(g.GetPixel(50, 11), 0);
    // Blending at partial opacity, and subtracting with value 0.
    TGrid b(50, 50);
    TPolyFillParam q;
    FillPolygonTiles8(&b, RectPoints(0, 0, 10, 10), 200, 255, q);
    FillPolygonTiles8(&b, RectPoints(0, 0, 10, 10), 100, 128, q);
    // This is (12800 + 25400) / 255 = 149, rounded down.
    EXPECT_EQ(b.GetPixel(5, 5), (128 * 100 + 127 * 200) / 255);
    FillPolygonWindingTiles8(&b, RectPoints(0, 0, 5, 10), 0, 255, q);
    EXPECT_EQ(b.GetPixel(2, 5), 0);
}

TEST(PolyFillTiles8, ManyCrossingsOnOneRowKeepTheRow) {
    // A comb of 200 teeth: 400 crossings on the rows through the teeth.
    Points comb;
    for (int i = 0; i < 200; ++i) {
        comb.push_back({i * 4.0, 10});
        comb.push_back({i * 4.0 + 2, 10});
        comb.push_back({i * 4.0 + 2, 50});
        comb.push_back({i * 4.0 + 4, 50});
    }
    comb.push_back({800, 60});
    comb.push_back({0, 60});
    TGrid g(900, 100);
    TPolyFillParam p;
    EXPECT_EQ(FillPolygonTiles8(&g, comb, 255, 255, p), 1);
    // Row 30 is crossed at 0, 2, 4, 6 and so on up to 798. Pixel 1 lies in the pair 0 to 2, pixel
    // 3 in the gap before 4, and pixel 797 in the last pair, 796 to 798.
    EXPECT_EQ(g.GetPixel(1, 30), 255);
    EXPECT_EQ(g.GetPixel(3, 30), 0);
    EXPECT_EQ(g.GetPixel(797, 30), 255);
}

}  // namespace
