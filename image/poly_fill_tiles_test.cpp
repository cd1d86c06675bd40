/*
 * Checks the polygon fills on 8-bit, 32-bit and 1-bit grids through single pixels, the answer and
 * the touched area. Rect and AntiAliased supply the outlines and options that most cases start
 * from. The progress test also relies on global state: a row count that must be reset before each
 * fill, and a test clock that is installed first and removed at the end.
 */
#include "image/poly_fill_tiles.h"

#include <gtest/gtest.h>

#include "image/poly_fill_tiles8.h"
#include "image/progress.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using Points = std::vector<CVector2<double>>;

Points Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TPolyFillParam AntiAliased() {
    TPolyFillParam p;
    p.fractional = p.subRows = true;
    return p;
}

TEST(PolygonFillTiles, AntiAliasedEdgesTakeTheirFraction) {
    CImageTile8 grid;
    grid.Resize(64, 32);
    TPolyFillParam p = AntiAliased();
    ASSERT_TRUE(FillPolygonNonZero(&grid, Rect(10.25, 4, 30, 20), uint8_t(255), 200, &p));
    EXPECT_EQ(grid.GetPixel(20, 10), 200);
    // Pixel 10 is covered from 10.25 to 11, three quarters of its width. Coverage 192 at opacity
    // 200 gives 38400 / 255 = 150.
    EXPECT_EQ(grid.GetPixel(10, 10), 192 * 200 / 255);
    EXPECT_EQ(grid.GetPixel(9, 10), 0);
    EXPECT_EQ(grid.GetPixel(20, 3), 0);
    EXPECT_EQ(p.touched.x, 10);

    CImageTile8 thin;
    thin.Resize(16, 16);
    TPolyFillParam q = AntiAliased();
    // Both ends of the span lie inside pixel 5, so its coverage has to come from the width between
    // them, 0.5, and not from either end alone.
    FillPolygonNonZero(&thin, Rect(5.2, 2, 5.7, 10), uint8_t(255), 255, &q);
    EXPECT_EQ(thin.GetPixel(5, 5), 127);
}

TEST(PolygonFillTiles, WindingAgainstEvenOdd) {
    // Two overlapping rectangles traced in one list, turning the same way.
    const Points both = {{0.5, 0}, {10.5, 0}, {10.5, 10}, {0.5, 10}, {0.5, 0},
                         {5.5, 0}, {15.5, 0}, {15.5, 10}, {5.5, 10}, {5.5, 0}};
    CImageTile32 nz;
    nz.Resize(20, 12);
    TPolyFillParam p = AntiAliased();
    // The joins between the two rectangles run along y = 0 and, being horizontal, never cross a
    // sample line. Row 5 is crossed at 0.5, 5.5, 10.5 and 15.5. Pixels 5 and 10 hold the inner
    // edges and must still come out full; pixels 0 and 15 are half covered, so the loop leaves
    // them out.
    FillPolygonNonZero(&nz, both, 0xFF000000u, 255, &p);
    for (int x = 1; x <= 14; ++x) EXPECT_EQ(nz.GetPixel(x, 5), 0xFF000000u) << x;

    CImageTile32 eo;
    eo.Resize(20, 12);
    TPolyFillParam q = AntiAliased();
    // Even-odd pairs the same crossings as 0.5 to 5.5 and 10.5 to 15.5, which leaves pixel 8 in
    // the overlap empty.
    FillOutlinesEvenOdd(&eo, {Rect(0.5, 0, 10.5, 10), Rect(5.5, 0, 15.5, 10)}, 0xFF000000u, 255, &q);
    EXPECT_EQ(eo.GetPixel(3, 5), 0xFF000000u);
    EXPECT_EQ(eo.GetPixel(8, 5), 0u);
    EXPECT_EQ(eo.GetPixel(13, 5), 0xFF000000u);
}

TEST(PolygonFillTiles, TooManyCrossingsStopsTheFill) {
    // A comb whose teeth give 256 crossings from row 10 on; the rows above are a plain bar.
    Points comb = {{0, 0}, {600, 0}, {600, 20}};
    // Each step adds two vertical sides, at 4k + 3 and 4k + 1, while the bottom edge is traced
    // from right to left. With the bar's own ends at 0 and 600, a sample line through them meets
    // 258 sides, more than the 255 allowed.
    for (int k = 127; k >= 0; --k) {
        comb.push_back({4.0 * k + 3, 20});
        comb.push_back({4.0 * k + 3, 10});
        comb.push_back({4.0 * k + 1, 10});
        comb.push_back({4.0 * k + 1, 20});
    }
    comb.push_back({0, 20});
    CImageTile8 grid;
    grid.Resize(600, 30);
    TPolyFillParam p;
    EXPECT_FALSE(FillPolygonNonZero(&grid, comb, uint8_t(255), 255, &p));
    // Rows 0 to 9 meet only the two ends of the bar, so they were drawn before the fill gave up.
    EXPECT_EQ(grid.GetPixel(50, 5), 255);
    EXPECT_EQ(grid.GetPixel(50, 15), 0);
}

int32_t gRows = 0;
// Answers true twice after gRows is set to 0 and false from the third question on.
bool StopAtRow3(TProgressInfo) { return ++gRows < 3; }
uint32_t gPace = 0;
// Each reading is 100 later than the last, so time moves on between progress questions without any
// waiting.
uint32_t PaceClock() { return gPace += 100; }

// The options' callback is asked per row; its false answer stops the fill there (a script's limit
// or Cancel), at every depth and in both front ends.
TEST(PolygonFillTiles, TheProgressCallbackStopsTheFillAtItsRow) {
    SetProgressClockForTesting(PaceClock);
    const Points square = Rect(0, 0, 64, 64);
    for (const bool aa : {false, true}) {
        TPolyFillParam p = aa ? AntiAliased() : TPolyFillParam();
        p.progress = StopAtRow3;
        CImageTile32 g32;
        g32.Resize(64, 64);
        gRows = 0;
        EXPECT_EQ(FillPolygonTiles32(&g32, square, 0xFF000000u, 255, p), 0);
        CImageTile8 g8;
        g8.Resize(64, 64);
        gRows = 0;
        EXPECT_EQ(FillPolygonTiles8(&g8, square, 255, 255, p), 0);
        CImageTile1 g1;
        g1.Resize(64, 64);
        gRows = 0;
        EXPECT_FALSE(FillOutlinesEvenOdd(&g1, std::vector<Points>{square}, uint8_t(1), 255, &p));
        // Rows -1 and 0 went on; the question at row 1 stopped the fill.
        for (int32_t y = 0; y < 64; ++y) {
            const bool drawn = y < 1;
            EXPECT_EQ(g32.GetPixel(30, y) != 0, drawn) << y;
            EXPECT_EQ(g8.GetPixel(30, y) != 0, drawn) << y;
            EXPECT_EQ(g1.GetPixel(30, y) != 0, drawn) << y;
        }
    }
    // The clock is set for the whole program, so PaceClock is taken out again before other tests
    // run.
    SetProgressClockForTesting(nullptr);
}

TEST(PolygonFillTiles, EdgesOfTheGridAndOptions) {
    CImageTile8 grid;
    grid.Resize(32, 32);
    TPolyFillParam p = AntiAliased();
    // Left of the grid the rows are still scanned, so the answer is true although nothing is
    // drawn; above the grid there is no row to scan and it is false.
    EXPECT_TRUE(FillPolygonNonZero(&grid, Rect(-20, 4, -2, 20), uint8_t(255), 255, &p));
    EXPECT_FALSE(grid.HasTiles());
    EXPECT_FALSE(FillPolygonNonZero(&grid, Rect(2, -20, 10, -2), uint8_t(255), 255, &p));
    EXPECT_FALSE(FillPolygonNonZero(&grid, {{1, 1}, {5, 5}}, uint8_t(255), 255, &p));

    TPolyFillParam half;
    half.halfRows = true;
    FillPolygonNonZero(&grid, Rect(2, 2, 20, 20), uint8_t(255), 255, &half);
    EXPECT_EQ(grid.GetPixel(10, 4), 255);
    EXPECT_EQ(grid.GetPixel(10, 5), 0);

    CImageTile1 bits;
    bits.Resize(32, 32);
    TPolyFillParam aa = AntiAliased();
    // With sub-rows the opacity is part of the coverage, so even a fully covered pixel reaches
    // only 100, below the 128 a bit needs.
    FillPolygonNonZero(&bits, Rect(2, 2, 20, 20), uint8_t(1), 100, &aa);
    EXPECT_FALSE(bits.HasTiles());
    TPolyFillParam plain;
    // Without sub-rows the same opacity of 100 is expected to set the bit.
    FillPolygonNonZero(&bits, Rect(2, 2, 20, 20), uint8_t(1), 100, &plain);
    EXPECT_EQ(bits.GetPixel(10, 10), 1);
}

}  // namespace
}  // namespace tavu
