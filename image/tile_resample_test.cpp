/*
 * Checks resampling and rotation of tile grids at 32, 8 and 1 bits per pixel. ReferencePixel works
 * out one destination pixel in 16.16 fixed point, and ExpectMatchesReference resamples a whole
 * grid and compares each pixel with it. The other tests use results worked out by hand or the
 * grid's own bilinear sampler to cover clipping, progress, very wide grids, zero pixels and the
 * centre of a turn. Pixels are compared exactly, so a change of rounding in the integer arithmetic
 * can fail them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "image/image_tile.h"
#include "image/progress_test_util.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FillSparseRandom;
using testing_util::FlattenGrid;

// Every pixel written, about one in four of them 0.
template <class TGrid>
void FillDenseRandom(TGrid* grid, uint32_t seed) {
    std::mt19937 gen(seed);
    for (uint32_t y = 0; y < grid->height; ++y)
        for (uint32_t x = 0; x < grid->width; ++x)
            grid->SetPixel(int32_t(x), int32_t(y), testing_util::RandomValue<TGrid>(gen));
}

// The resampling rules pixel by pixel, straight from their statement, as the reference.
template <class TGrid>
uint32_t ReferencePixel(const TGrid& src, int64_t dw, int64_t dh, int64_t j, int64_t i, bool area) {
    // The step is cut to whole 1/65536ths of a pixel: 300 over 97 gives 202688, not 202688.66, so
    // pixel 96 ends at 299.999 rather than 300. The reference must repeat that loss to agree
    // exactly.
    const double fx = double(src.width) / double(dw), fy = double(src.height) / double(dh);
    const int64_t tx = int64_t(fx * 65536), ty = int64_t(fy * 65536);
    // Positions off the source read as 0. Area spans need this because their last column can lie
    // just past the image: two columns halved to one give x1 = 2.
    auto get = [&](int64_t x, int64_t y) -> uint32_t {
        if (x < 0 || y < 0 || x >= src.width || y >= src.height) return 0;
        return src.GetPixel(int32_t(x), int32_t(y));
    };
    if (!area) return get((j * tx) >> 16, (i * ty) >> 16);
    const int64_t x0 = (j * tx) >> 16, x1 = ((j + 1) * tx) >> 16;
    const int64_t y0 = (i * ty) >> 16, y1 = ((i + 1) * ty) >> 16;
    // How far into their source pixels the span starts and ends, in 256ths. For 300 to 97, pixel 0
    // ends in column 3 with fex 23 and pixel 1 starts there with fsx 23, so they share that column
    // as 23 and 232, together 255.
    const int64_t fsx = ((j * tx) >> 8) & 255, fex = (((j + 1) * tx) >> 8) & 255;
    const int64_t fsy = ((i * ty) >> 8) & 255, fey = (((i + 1) * ty) >> 8) & 255;
    uint64_t A = 0, Wt = 0, R = 0, G = 0, B = 0;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            int64_t cw = 255, rw = 255;
            if (x == x0) cw -= fsx;
            // Added rather than assigned, so that a span within one column weighs fex - fsx: for
            // 200 to 290, pixel 0 has x0 = x1 = 0 and gets 255 - 0 + 176 - 255 = 176.
            if (x == x1) cw += fex - 255;
            if (y == y0) rw -= fsy;
            if (y == y1) rw += fey - 255;
            const uint32_t p = get(x, y);
            const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
            if constexpr (TGrid::kIs32) {
                uint64_t a = p >> 24;
                if (edge) {
                    // Both divisions round down, in this order: a corner of 23 by 23 weighs 529 /
                    // 255 = 2, and an alpha of 100 there adds 100 x 2 / 255 = 0 to A but still 2
                    // to Wt.
                    const uint64_t c = uint64_t(cw * rw / 255);
                    a = a * c / 255;
                    Wt += c;
                } else {
                    Wt += 255;
                }
                A += a;
                // Colours are weighted by alpha after coverage, so a fully transparent pixel does
                // not tint the result.
                R += ((p >> 16) & 255) * a;
                G += ((p >> 8) & 255) * a;
                B += (p & 255) * a;
            } else {
                if (edge) {
                    const uint64_t c = uint64_t(cw * rw / 255);
                    A += p * c / 255;
                    Wt += c;
                } else {
                    A += p;
                    Wt += 255;
                }
            }
        }
    // Keeps the divisions below away from 0, since a nonzero A needs a nonzero Wt. No term of A
    // exceeds its term of Wt, so A * 255 / Wt stays within 255 and fits the top byte.
    if (A == 0) return 0;
    if constexpr (TGrid::kIs32)
        return uint32_t((A * 255 / Wt) << 24 | (R / A) << 16 | (G / A) << 8 | (B / A));
    else
        return uint32_t(A * 255 / Wt);
}

// A failed ASSERT leaves just this function, so the first wrong pixel ends one size and the
// caller's loop goes on with the next.
template <class TGrid>
void ExpectMatchesReference(int32_t sw, int32_t sh, int32_t dw, int32_t dh, uint8_t quality, uint32_t seed) {
    TGrid src, dst;
    src.Resize(sw, sh);
    FillSparseRandom(&src, seed);
    dst.Resize(dw, dh);
    dst.ResampleRectFrom(src, 0, 0, dw, dh, quality, nullptr);
    // Both ratios must be above one half: 130 to 260 is exactly 0.5 and takes the nearest pixel,
    // as does 256x40 to 70x90, where 40 / 90 falls short on one axis.
    const bool area = quality == 1 && !TGrid::kIs1 && double(sw) / dw > 0.5 && double(sh) / dh > 0.5;
    for (int32_t i = 0; i < dh; ++i)
        for (int32_t j = 0; j < dw; ++j)
            ASSERT_EQ(uint32_t(dst.GetPixel(j, i)), ReferencePixel(src, dw, dh, j, i, area))
                << sw << "x" << sh << " -> " << dw << "x" << dh << " q" << int(quality) << " at " << j << ","
                << i;
}

TEST(TileResample, MatchesThePlainRulesAtEveryDepthAndRatio) {
    struct Case {
        int32_t sw, sh, dw, dh;
        uint8_t quality;
    };
    // Reductions (area), slight enlargement (area), twofold enlargement (nearest), mixed axes.
    const Case cases[] = {{300, 260, 97, 61, 1},   {300, 260, 97, 61, 0}, {200, 150, 290, 200, 1},
                          {130, 140, 260, 300, 1}, {256, 40, 70, 90, 1},  {390, 200, 40, 7, 1}};
    uint32_t seed = 11;
    for (const Case& c : cases) {
        ExpectMatchesReference<CImageTile32>(c.sw, c.sh, c.dw, c.dh, c.quality, ++seed);
        ExpectMatchesReference<CImageTile8>(c.sw, c.sh, c.dw, c.dh, c.quality, ++seed);
        ExpectMatchesReference<CImageTile1>(c.sw, c.sh, c.dw, c.dh, c.quality, ++seed);
    }
}

TEST(TileResample, HalvingOneWhiteOfFourGivesAQuarterAlpha) {
    CImageTile32 src, dst;
    src.Resize(2, 2);
    src.SetPixel(0, 0, 0xFFFFFFFF);
    dst.Resize(1, 1);
    dst.ResampleRectFrom(src, 0, 0, 1, 1, 1, nullptr);
    EXPECT_EQ(dst.GetPixel(0, 0), 0x3FFFFFFFu);  // 255 x 255 / 1020 = 63

    CImage32 image(1, 1);
    image.ResampleRectFromTiles(src, 0, 0, 1, 1, 1, nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 0x3FFFFFFFu);
}

TEST(TileResample, OneBitSourcesGiveCoverageLevelsInPlainImages) {
    CImageTile1 bits;
    bits.Resize(4, 4);
    bits.SetPixel(0, 0, 1);
    bits.SetPixel(1, 0, 1);
    bits.SetPixel(0, 1, 1);
    CImage8 image(2, 2);
    // The fill shows that zeros are written into a plain image too: (1, 1) must end as 0, not 9.
    image.Fill(9);
    image.ResampleRectFromTiles1(bits, 0, 0, 2, 2, 1, nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 191);  // three of four set: 765 x 255 / 1020
    EXPECT_EQ(image.GetPixel(1, 1), 0);
    // Quality 0 reads a single source pixel, (0, 0) and (2, 0) for the two checked here, so there
    // are no levels between 0 and 255.
    image.ResampleRectFromTiles1(bits, 0, 0, 2, 2, 0, nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 255);
    EXPECT_EQ(image.GetPixel(1, 0), 0);
}

TEST(TileResample, WritesOnlyTheClippedRectangleAndNoZeroTiles) {
    CImageTile8 src, dst;
    src.Resize(400, 400);
    src.SetPixel(390, 390, 200);
    dst.Resize(400, 400);
    // The rectangle is x, y, width, height; clipped, it covers 0 to 249 on both axes and misses
    // the one set pixel.
    dst.ResampleRectFrom(src, -50, -50, 300, 300, 1, nullptr);
    EXPECT_EQ(dst.CountTiles(), 0);  // all zeros there: nothing created
    dst.Fill(7);
    dst.ResampleRectFrom(src, 300, 380, 500, 500, 0, nullptr);
    EXPECT_EQ(dst.GetPixel(299, 390), 7);
    EXPECT_EQ(dst.GetPixel(300, 379), 7);
    EXPECT_EQ(dst.GetPixel(300, 380), 0);
    EXPECT_EQ(dst.GetPixel(390, 390), 200);
}

TEST(TileResample, FromRectRedrawsThePartShowingTheSourceRectangle) {
    // Halving: source (100, 40, 20, 10) shows as (50, 20, 11, 6).
    CImageTile8 src, dst;
    src.Resize(400, 200);
    src.Fill(80);
    dst.Resize(200, 100);
    dst.ResampleFromRect(src, 100, 40, 20, 10, 1, nullptr);
    EXPECT_EQ(dst.GetPixelBounds(), NRECT(50, 20, 11, 6));
    EXPECT_EQ(dst.GetPixel(50, 20), 80);
}

TEST(TileResample, ReportsEveryRowWithoutStopping) {
    testing_util::ScopedProgressClock clock;
    testing_util::ProgressRecorder recorder;
    testing_util::ProgressRecorder::answer = false;
    CImageTile32 src, dst;
    src.Resize(10, 10);
    dst.Resize(5, 5);
    dst.ResampleRectFrom(src, 0, 1, 5, 4, 1, &testing_util::ProgressRecorder::Callback);
    ASSERT_EQ(testing_util::ProgressRecorder::reports.size(), 4u);
    EXPECT_DOUBLE_EQ(testing_util::ProgressRecorder::reports.back().percent, 100.0);
}

TEST(TileResample, PositionsBeyondThirtyTwoBitsLandInPlace) {
    // A grid wider than 32767 pixels: j x step passes 2^31 in 16.16 and must not wrap.
    CImageTile32 src, dst;
    src.Resize(40000, 2);
    src.SetPixel(39990, 1, 0xFF112233);
    dst.Resize(40000, 2);
    dst.ResampleRectFrom(src, 0, 0, 40000, 2, 1, nullptr);
    EXPECT_EQ(dst.GetPixel(39990, 1), 0xFF112233u);
    // 39990 x 65536 is 2620784640, past 2^31 = 2147483648. Bounds of a single pixel also rule out
    // a second copy at a wrapped position.
    EXPECT_EQ(dst.GetPixelBounds(), NRECT(39990, 1, 1, 1));

    CImageTile32 turned;
    turned.Resize(40000, 2);
    turned.RotateFrom(src, 0.0, 1.0, false, nullptr, 20000, 1, nullptr);
    EXPECT_EQ(turned.GetPixel(39990, 1), 0xFF112233u);
    EXPECT_EQ(turned.GetPixelBounds(), NRECT(39990, 1, 1, 1));
}

TEST(TileRotate, QuarterTurnMovesPixelsAboutTheCentre) {
    CImageTile8 src, dst;
    src.Resize(100, 60);
    src.SetPixel(70, 10, 200);
    dst.Resize(60, 100);
    // The destination centre (30, 50) shows source (50, 30); a source offset (+20, -20) turned a
    // quarter clockwise shows at destination offset (-20, -20).
    dst.RotateFrom(src, std::numbers::pi / 2, 1.0, false, nullptr, 50, 30, nullptr);
    // With cosine 0 and sine 1, destination offset (-20, -20) traces back to source offset (20,
    // -20), which is the pixel set at (70, 10).
    EXPECT_EQ(dst.GetPixelBounds(), NRECT(10, 30, 1, 1));
    EXPECT_EQ(dst.GetPixel(10, 30), 200);
}

TEST(TileRotate, DrawsOnlyNonZeroSamplesOverWhatIsThere) {
    CImageTile32 src, dst;
    src.Resize(64, 64);
    src.SetPixel(32, 32, 0xFF0000FF);
    dst.Resize(64, 64);
    dst.SetPixel(5, 5, 0xFF00FF00);
    dst.RotateFrom(src, 0.0, 1.0, false, nullptr, 32, 32, nullptr);
    EXPECT_EQ(dst.GetPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(dst.GetPixel(32, 32), 0xFF0000FFu);

    CImageTile32 none;
    none.Resize(64, 64);
    none.RotateFrom(src, 0.3, 0.0, true, nullptr, 32, 32, nullptr);  // scale 0
    EXPECT_FALSE(none.HasTiles());
}

TEST(TileRotate, BilinearSamplesAreThoseOfTheGridSampler) {
    CImageTile32 src, dst;
    src.Resize(150, 130);
    FillDenseRandom(&src, 5);
    dst.Resize(160, 140);
    const double angle = 0.5, scale = 1.3, pair[2] = {1.0, 0.8};
    dst.RotateFrom(src, angle, scale, true, pair, 20, 10, 120, 110, 75, 65, nullptr);
    // Trace a few pixels the documented way and sample with the grid's own bilinear sampler.
    const double c = std::cos(angle), s = std::sin(angle);
    const int64_t stepX = int64_t(1.0 / scale * c * 65536), stepY = int64_t(1.0 / scale * s * 65536);
    int checked = 0;
    for (int32_t y : {10, 47, 119})
        for (int32_t x : {20, 83, 139}) {
            const double u = (20 - 80) * 1.0 / scale, v = (y - 70) * 0.8 / scale;
            int64_t fx = int64_t((u * c - v * s + 75 + 0.5) * 65536);
            int64_t fy = int64_t((u * s + v * c + 65 + 0.5) * 65536);
            // The start is worked out at the rectangle's left edge and then stepped, which rounds
            // differently from tracing each x afresh: stepX is 44240.96 cut to 44240, and x = 139
            // is 119 such steps on.
            fx += (x - 20) * stepX;
            fy += (x - 20) * stepY;
            uint32_t expected = 0;
            src.SampleBilinear(int32_t(fx), int32_t(fy), &expected);
            // A sample of 0 is not drawn, so it is passed over; the count after the loops makes
            // sure that enough of the nine pixels were compared.
            if (expected == 0) continue;
            ++checked;
            EXPECT_EQ(dst.GetPixel(x, y), expected) << x << "," << y;
        }
    EXPECT_GT(checked, 5);
}

TEST(TileRotate, OneBitGridsSampleNearestEvenWithAntialias) {
    CImageTile1 src, a, b;
    src.Resize(90, 90);
    FillDenseRandom(&src, 3);
    a.Resize(90, 90);
    b.Resize(90, 90);
    a.RotateFrom(src, 0.7, 1.0, true, nullptr, 45, 45, nullptr);
    b.RotateFrom(src, 0.7, 1.0, false, nullptr, 45, 45, nullptr);
    EXPECT_EQ(FlattenGrid(a), FlattenGrid(b));
    // Without this, two empty grids would pass the comparison.
    EXPECT_TRUE(a.HasTiles());
}

}  // namespace
}  // namespace tavu
