#include "image/tile_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "image/blend_table.h"
#include "image/pixel_test_util.h"
#include "image/scaling_test_util.h"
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

namespace {

using tavu::testing_util::ScopedBlendLevel;
using tavu::testing_util::ScopedSimdLevel;
using tavu::testing_util::ScopedThreadCount;

// Tiles absent, present with zeros only, with a few pixels, or full of values biased toward the
// edges of every blend (alpha and levels 0, 1, 254, 255).
template <class TGrid>
void FillEdgeRandom(TGrid* grid, uint32_t seed) {
    PixelRandom rnd(seed);
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) {
            // Every kind in each tile row, so processed rows cross absent tiles too.
            const int kind = (c + 2 * r) % 4;
            if (kind == 0) continue;
            grid->GetOrCreateTile(c, r);
            const int writes = kind == 1 ? 0 : kind == 2 ? 20 : 128 * 128;
            for (int i = 0; i < writes; ++i) {
                const int32_t x = c * 128 + (kind == 2 ? rnd.Int(0, 127) : i % 128);
                const int32_t y = r * 128 + (kind == 2 ? rnd.Int(0, 127) : i / 128);
                if constexpr (TGrid::kIs32)
                    grid->SetPixel(x, y, rnd.Pixel());
                else if constexpr (TGrid::kIs8)
                    grid->SetPixel(x, y, rnd.Byte());
                else
                    grid->SetPixel(x, y, rnd.Byte() & 1);
            }
        }
}

struct TScaledBlt {
    TBltInfo32 info;
    double dx, dy, dw, dh, sx, sy, sw, sh;
    uint32_t background;
};

template <class TGrid, class TBlit>
void ExpectTileRunsGiveTheRule(TBlit blit, uint32_t seed) {
    TGrid grid;
    grid.Resize(300, 200);
    FillEdgeRandom(&grid, seed);
    PixelRandom rnd(seed + 1);
    static constexpr uint8_t kOpacities[] = {0, 1, 128, 255};
    std::vector<TScaledBlt> blits;
    for (int mode = -1; mode <= 26; ++mode) {
        for (int i = 0; i < 6; ++i) {
            TScaledBlt b;
            b.info.mode = int8_t(mode);
            b.info.opacity = kOpacities[i % 4];
            b.info.filter = uint8_t(rnd.Int(0, 1));
            b.info.over = uint8_t(rnd.Int(0, 1));
            b.info.color = rnd.Pixel();
            // Reductions, enlargements and about one to one, overhanging every side.
            b.dx = rnd.Int(-60, 140) + 0.25 * rnd.Int(0, 3);
            b.dy = rnd.Int(-60, 110);
            b.dw = rnd.Int(0, 300) + 0.5 * rnd.Int(0, 1);
            b.dh = rnd.Int(1, 250);
            b.sx = rnd.Int(-20, 290) + 0.3 * rnd.Int(0, 1);
            b.sy = rnd.Int(-20, 190);
            b.sw = rnd.Int(1, 320);
            b.sh = rnd.Int(1, 220);
            b.background = rnd.Pixel();
            blits.push_back(b);
        }
    }
    struct TResult {
        CImage32 target{150, 120};
        NRECT update;
        bool drawn = false;
    };
    // Odd cases run at the processor's blend level, even ones at the other.
    auto run = [&](size_t k, TResult* out) {
        const TScaledBlt& b = blits[k];
        const ScopedBlendLevel blends(k & 1 ? 3 : 2);
        out->target.Fill(b.background);
        out->drawn = blit(b.info, &out->target, b.dx, b.dy, b.dw, b.dh, &grid, b.sx, b.sy, b.sw, b.sh);
        out->update = GetBltUpdateRect();
    };
    std::vector<TResult> rule(blits.size());
    {
        const ScopedSimdLevel simd(TSimdLevel::Scalar);
        for (size_t k = 0; k < blits.size(); ++k) run(k, &rule[k]);
    }
    TResult fast;
    for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level)
        for (int32_t threads : {1, 2, 4}) {
            const ScopedSimdLevel simd{TSimdLevel(level)};
            const ScopedThreadCount pool(threads);
            for (size_t k = 0; k < blits.size(); ++k) {
                run(k, &fast);
                const std::string where = "mode " + std::to_string(blits[k].info.mode) + " case " +
                                          std::to_string(k) + " level " + std::to_string(level) +
                                          " threads " + std::to_string(threads);
                ASSERT_EQ(fast.drawn, rule[k].drawn) << where;
                ASSERT_TRUE(SamePixels(fast.target, rule[k].target)) << where;
                ASSERT_TRUE(fast.update == rule[k].update) << where;
            }
        }
}

}  // namespace

// Each row sampled tile column by tile column, straight from the tiles, against the rule that
// reads the row whole into the row buffer: every mode, opacities 0, 1, 128 and 255, both blend
// levels, absent and empty tiles, at every vector level and thread count.
TEST(TileStretch, TileRunsGiveTheWholeRowRulesPixelsInEveryMode) {
    ExpectTileRunsGiveTheRule<CImageTile32>(BltTilesScaled32, 41);
    ExpectTileRunsGiveTheRule<CImageTile8>(BltTilesScaled8, 42);
    ExpectTileRunsGiveTheRule<CImageTile1>(BltTilesScaled1, 43);
}

namespace {

// Destinations of every kind a reduction is drawn onto: opaque, translucent, transparent, and a
// mix of the three that changes from pixel to pixel.
void FillDestination(CImage32* target, int kind, uint32_t seed) {
    PixelRandom rnd(seed);
    for (int64_t i = 0; i < int64_t(target->width) * target->height; ++i) {
        const uint32_t colour = rnd.Pixel() & 0x00FFFFFFu;
        const int mixed = rnd.Int(0, 2);
        const int alphaKind = kind == 3 ? mixed : kind;
        const uint32_t alpha = alphaKind == 0 ? 255u : alphaKind == 1 ? uint32_t(rnd.Int(1, 254)) : 0u;
        target->pixels[i] = (alpha << 24) | colour;
    }
}

}  // namespace

// The reductions a zoomed-out view draws (a quarter, 0.3 and a half), whose samples are gathered
// and drawn a batch at a time, against the plain row rule: rows long enough for several batches,
// starts at odd fractions and on both sides of a tile edge, absent, empty and sparse tiles,
// opaque, translucent, transparent and mixed destinations, copy and the normal blend onto any
// destination at full and half opacity, at every vector level and thread count.
TEST(TileStretch, ReductionsDrawnInBatchesGiveTheRowRulesPixels) {
    CImageTile32 grid;
    grid.Resize(1400, 420);
    FillEdgeRandom(&grid, 44);
    struct TOffset {
        double sx, sy;
    };
    const double scales[] = {0.25, 0.3, 0.5};
    const TOffset offsets[] = {{0, 0}, {3.7, 1.3}, {127, 126.5}, {128.5, 255}, {1.25, 129}};
    struct TCase {
        TBltInfo32 info;
        double scale;
        TOffset at;
        int destination;
    };
    std::vector<TCase> cases;
    for (int8_t mode : {int8_t(0), int8_t(25)})
        for (uint8_t opacity : {uint8_t(255), uint8_t(128)})
            for (double scale : scales)
                for (const TOffset& at : offsets)
                    for (int destination = 0; destination < 4; ++destination) {
                        if (mode == 0 && opacity != 255) continue;
                        TCase c;
                        c.info.mode = mode;
                        c.info.opacity = opacity;
                        c.info.filter = uint8_t(destination & 1);
                        c.scale = scale;
                        c.at = at;
                        c.destination = destination;
                        cases.push_back(c);
                    }
    // 330 samples a row: two whole batches and a rest; the widest source rectangles run past the
    // grid's right edge, so those rows end early.
    auto run = [&](const TCase& c, CImage32* target) {
        FillDestination(target, c.destination, 45);
        const double dw = 330.5, dh = 60;
        return BltTilesScaled32(c.info, target, 1.5, 2, dw, dh, &grid, c.at.sx, c.at.sy, dw / c.scale,
                                dh / c.scale);
    };
    for (const TCase& c : cases) {
        CImage32 rule(340, 64), fast(340, 64);
        bool ruleDrawn;
        NRECT ruleUpdate;
        {
            const ScopedSimdLevel simd(TSimdLevel::Scalar);
            ruleDrawn = run(c, &rule);
            ruleUpdate = GetBltUpdateRect();
        }
        for (int32_t level = 1; level < SupportedSimdLevelCount(); ++level)
            for (int32_t threads : {1, 3}) {
                const ScopedSimdLevel simd{TSimdLevel(level)};
                const ScopedThreadCount pool(threads);
                const std::string where =
                    "mode " + std::to_string(c.info.mode) + " opacity " + std::to_string(c.info.opacity) +
                    " scale " + std::to_string(c.scale) + " at " + std::to_string(c.at.sx) + "," +
                    std::to_string(c.at.sy) + " destination " + std::to_string(c.destination) + " level " +
                    std::to_string(level) + " threads " + std::to_string(threads);
                ASSERT_EQ(run(c, &fast), ruleDrawn) << where;
                ASSERT_TRUE(SamePixels(fast, rule)) << where;
                ASSERT_TRUE(GetBltUpdateRect() == ruleUpdate) << where;
            }
    }
}
