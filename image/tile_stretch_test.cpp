#include "image/tile_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/blend_table.h"
#include "image/pixel_test_util.h"
#include "image/tile_test_util.h"

using namespace tavu;
using tavu::testing_util::FillSparseRandom;
using tavu::testing_util::PixelRandom;
using tavu::testing_util::SamePixels;

namespace {

void ToImage(const CImageTile32& grid, CImage32* image) {
    image->Resize(int32_t(grid.width), int32_t(grid.height));
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) image->SetPixel(x, y, grid.GetPixel(x, y));
}

}  // namespace

TEST(TileStretch, AgreesWithTheScaledBlitOfTheSamePictureAsAPlainImage) {
    // Sparse grids (absent tiles, empty tiles, noise) drawn at many scales, offsets and overhangs,
    // in a mode that skips empty rows and in one that does not, with and without the filter flag:
    // the tiled blit must give exactly what the plain scaled blit gives for the same pixels.
    CImageTile32 grid;
    grid.Resize(300, 200);
    FillSparseRandom(&grid, 5);
    CImage32 flat;
    ToImage(grid, &flat);
    PixelRandom rnd(3);
    CImage32 expected(150, 120), actual(150, 120);
    for (int i = 0; i < 300; ++i) {
        TBltInfo32 info;
        info.mode = (i & 1) ? 25 : 0;
        info.filter = uint8_t((i >> 1) & 1);
        info.opacity = (i & 4) ? 255 : 128;
        const int dx = rnd.Int(-60, 140), dy = rnd.Int(-60, 110), dw = rnd.Int(1, 400), dh = rnd.Int(1, 300);
        const int sx = rnd.Int(-20, 290), sy = rnd.Int(-20, 190), sw = rnd.Int(1, 320), sh = rnd.Int(1, 220);
        const uint32_t background = rnd.Pixel();
        expected.Fill(background);
        actual.Fill(background);
        const bool a = expected.StretchBltRect(info, dx, dy, dw, dh, flat, sx, sy, sw, sh);
        const bool b = BltTilesScaled32(info, &actual, dx, dy, dw, dh, &grid, sx, sy, sw, sh);
        ASSERT_EQ(a, b) << i;
        ASSERT_TRUE(SamePixels(expected, actual)) << i << ": " << dx << "," << dy << " " << dw << "x" << dh
                                                  << " from " << sx << "," << sy << " " << sw << "x" << sh;
    }
}

TEST(TileStretch, RowsWithoutTilesAreSkippedUnlessTheModeWritesZeros) {
    CImageTile32 grid;
    grid.Resize(256, 256);
    grid.GetOrCreateTile(0, 0)->Fill(0xFF102030u);  // top-left quarter only
    CImage32 target(128, 128);
    for (int8_t mode : {25, 0}) {
        target.Fill(0xFFFFFFFFu);
        TBltInfo32 info;
        info.mode = mode;
        // Half size: target rows 0..63 read tile row 0, rows 64..127 read the absent tile row 1.
        ASSERT_TRUE(BltTilesScaled32(info, &target, 0, 0, 128, 128, &grid, 0, 0, 256, 256));
        EXPECT_EQ(target.GetPixel(10, 10), 0xFF102030u);
        EXPECT_EQ(target.GetPixel(100, 10), mode == 25 ? 0xFFFFFFFFu : 0u);
        EXPECT_EQ(target.GetPixel(10, 100), mode == 25 ? 0xFFFFFFFFu : 0u) << int(mode);
        const NRECT& update = GetBltUpdateRect();
        EXPECT_EQ(update.y, 0);
        EXPECT_EQ(update.height, mode == 25 ? 64 : 128) << "only rows written count";
        EXPECT_EQ(update.x, 0);
        EXPECT_EQ(update.width, 130);  // trunc(dx + dw + 1) is the last point, inclusive
    }
}

TEST(TileStretch, EightAndOneBitSourcesPaintTheRecordColourAsTheir32BitEquivalent) {
    // Full levels and set bits are opaque coverage in the record's colour: the same picture held
    // as a 32-bit grid must come out identical at every scale.
    CImageTile8 grid8;
    CImageTile1 grid1;
    CImageTile32 grid32;
    grid8.Resize(200, 150);
    grid1.Resize(200, 150);
    grid32.Resize(200, 150);
    PixelRandom rnd(8);
    const uint32_t colour = 0xFF3366CCu;
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            if (((x / 7) + (y / 5)) % 3 != 0 || x >= 130) continue;  // leave tile column 1 absent
            grid8.SetPixel(x, y, 255);
            grid1.SetPixel(x, y, 1);
            grid32.SetPixel(x, y, colour);
        }
    CImage32 expected(90, 70), from8(90, 70), from1(90, 70);
    for (int i = 0; i < 80; ++i) {
        TBltInfo32 info;
        info.mode = 25;
        info.color = colour;
        info.filter = uint8_t(i & 1);
        const double dx = rnd.Int(-30, 60) + 0.25 * (i & 3), dy = rnd.Int(-30, 50);
        const double dw = rnd.Int(1, 250) + 0.5, dh = rnd.Int(1, 200);
        const double sx = rnd.Int(0, 190), sy = rnd.Int(0, 140), sw = rnd.Int(1, 210), sh = rnd.Int(1, 160);
        expected.Fill(0xFFFFFFFFu);
        from8.Fill(0xFFFFFFFFu);
        from1.Fill(0xFFFFFFFFu);
        const bool e = BltTilesScaled32(info, &expected, dx, dy, dw, dh, &grid32, sx, sy, sw, sh);
        EXPECT_EQ(BltTilesScaled8(info, &from8, dx, dy, dw, dh, &grid8, sx, sy, sw, sh), e);
        EXPECT_EQ(BltTilesScaled1(info, &from1, dx, dy, dw, dh, &grid1, sx, sy, sw, sh), e);
        ASSERT_TRUE(SamePixels(expected, from8)) << i;
        ASSERT_TRUE(SamePixels(expected, from1)) << i;
    }
}

TEST(TileStretch, ReadsTheRightPixelsOfGridsWiderThanTheKernelsPositionRange) {
    // 40000 pixels across: positions beyond 32767 pixels do not fit the kernels' 32-bit start.
    CImageTile32 grid32;
    CImageTile1 grid1;
    grid32.Resize(40000, 4);
    grid1.Resize(40000, 4);
    for (int32_t x = 39990; x < 40000; ++x) {
        grid32.SetPixel(x, 1, 0xFF000000u | uint32_t(x - 39990));
        if (x & 1) grid1.SetPixel(x, 1, 1);
    }
    CImage32 target(10, 4);
    target.Fill(0);
    ASSERT_TRUE(BltTilesScaled32(TBltInfo32(), &target, 0, 0, 10, 4, &grid32, 39990, 0, 10, 4));
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(target.GetPixel(x, 1), 0xFF000000u | uint32_t(x)) << x;
    TBltInfo32 paint;
    paint.mode = 25;
    paint.color = 0xFF0000FFu;
    target.Fill(0);
    ASSERT_TRUE(BltTilesScaled1(paint, &target, 0, 0, 10, 4, &grid1, 39993, 0, 10, 4));
    for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(target.GetPixel(x, 1), (x & 1) ? 0u : 0xFF0000FFu) << x;
}

TEST(TileStretch, NothingLeftOrNotANumberTouchesNoPixel) {
    CImageTile32 grid;
    grid.Resize(64, 64);
    grid.Fill(0xFF000000u);
    CImage32 target(32, 32);
    target.Fill(0x12345678u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double dx, dy, dw, dh, sx, sy, sw, sh;
    };
    const Case cases[] = {
        {32, 0, 10, 10, 0, 0, 64, 64},    // right of the target
        {-10, 0, 10, 10, 0, 0, 64, 64},   // left of it
        {0, 0, 10, 10, 64, 0, 10, 10},    // source beside the grid
        {0, 0, 0, 10, 0, 0, 64, 64},      // no width
        {nan, 0, 10, 10, 0, 0, 64, 64},   // not a number
        {0, 0, inf, 10, 0, 0, 64, 64},    // infinite
        {0, 0, 10, 10, 0, -inf, 64, 64},  // infinite source
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(
            BltTilesScaled32(TBltInfo32(), &target, c.dx, c.dy, c.dw, c.dh, &grid, c.sx, c.sy, c.sw, c.sh));
        EXPECT_TRUE(GetBltUpdateRect().IsEmpty());
    }
    EXPECT_TRUE(target.IsFilledWith(0x12345678u));
}
