#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "image/fixed16.h"
#include "image/image_tile.h"
#include "image/normalize_clip_rect.h"
#include "image/pixel_test_util.h"
#include "image/plot_tile_pixel.h"
#include "image/scaling_test_util.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FillSparseRandom;
using testing_util::SameTiles;

// The turn pixel after pixel, as RotateFrom drew it before it went tile by tile: every pixel
// of the rectangle whose position falls on the source (from one pixel before it when bilinear)
// samples it through the grid's own samplers and a non-zero sample is plotted.
template <class TGrid>
void TurnPixelByPixel(TGrid* dst, const TGrid& src, double angle, double scale, bool antialias,
                      const double* pair, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx,
                      int32_t cy) {
    if (!NormalizeClipRect(int32_t(dst->width), int32_t(dst->height), &x, &y, &w, &h)) return;
    const double p0 = pair ? pair[0] : 1.0, p1 = pair ? pair[1] : 1.0;
    const double ca = std::cos(angle), sa = std::sin(angle);
    const int64_t stepX = ToFixed16(p0 / scale * ca), stepY = ToFixed16(p0 / scale * sa);
    const int32_t halfW = int32_t(dst->width / 2), halfH = int32_t(dst->height / 2);
    const bool bilinear = antialias && !TGrid::kIs1;
    const int64_t lo = bilinear ? -kFixedOne : 0;
    for (int32_t row = y; row < y + h; ++row) {
        const double u = double(x - halfW) * p0 / scale, v = double(row - halfH) * p1 / scale;
        const int64_t fx = ToFixed16(u * ca - v * sa + cx + 0.5), fy = ToFixed16(u * sa + v * ca + cy + 0.5);
        for (int64_t k = 0; k < w; ++k) {
            const int64_t px = fx + k * stepX, py = fy + k * stepY;
            if (px < lo || py < lo || px >= int64_t(src.width) << 16 || py >= int64_t(src.height) << 16)
                continue;
            typename TGrid::Value sample = 0;
            if constexpr (!TGrid::kIs1) {
                if (bilinear) src.SampleBilinear(int32_t(px), int32_t(py), &sample);
            }
            if (!bilinear) sample = src.GetPixel(int32_t(px >> 16), int32_t(py >> 16));
            if (sample == 0) continue;
            const int32_t tx = x + int32_t(k);
            if constexpr (TGrid::kIs32)
                PlotTilePixelOnTransparent32(dst, tx, row, sample, 255);
            else if constexpr (TGrid::kIs8)
                PlotTilePixelNormal8(dst, tx, row, sample, 255);
            else
                dst->BlendPixel(tx, row, 1, 255);
        }
    }
}

struct TTurnCase {
    double degrees;
    double scale = 1.0;
    bool antialias = true;
    bool squeezed = false;  // axis factors 1 and 0.8
    bool clipped = false;   // a rectangle inside the destination instead of all of it
};

std::string Describe(const TTurnCase& c) {
    return std::to_string(c.degrees) + " degrees, scale " + std::to_string(c.scale) +
           (c.antialias ? ", bilinear" : ", nearest") + (c.squeezed ? ", squeezed" : "") +
           (c.clipped ? ", clipped" : "");
}

// The destination as the pixel-by-pixel turn leaves it, beside the tile-by-tile one at every
// vector level and at one and three threads, onto an empty grid and onto one with tiles present.
template <class TGrid>
void ExpectTurnsAsThePixelRule(const TTurnCase& c) {
    TGrid src;
    src.Resize(300, 200);  // partial tiles along the right and bottom edges
    FillSparseRandom(&src, 11);
    const double angle = c.degrees * std::numbers::pi / 180;
    const double pair[2] = {1.0, 0.8};
    const double* factors = c.squeezed ? pair : nullptr;
    const int32_t x = c.clipped ? 37 : 0, y = c.clipped ? 21 : 0;
    const int32_t w = c.clipped ? 190 : 330, h = c.clipped ? 230 : 290;
    for (bool onEmpty : {true, false}) {
        TGrid want;
        want.Resize(330, 290);
        if (!onEmpty) FillSparseRandom(&want, 12);
        TGrid start;
        start.Copy(want);
        TurnPixelByPixel(&want, src, angle, c.scale, c.antialias, factors, x, y, w, h, 150, 100);
        for (TSimdLevel level : testing_util::SupportedSimdLevels()) {
            for (int32_t threads : {1, 3}) {
                testing_util::ScopedSimdLevel scopedLevel(level);
                testing_util::ScopedThreadCount scopedThreads(threads);
                TGrid got;
                got.Copy(start);
                got.RotateFrom(src, angle, c.scale, c.antialias, factors, x, y, w, h, 150, 100, nullptr);
                ASSERT_TRUE(SameTiles(got, want))
                    << TGrid::kBitsPerPixel << " bits, " << Describe(c)
                    << (onEmpty ? ", onto nothing" : ", onto tiles") << ", "
                    << testing_util::SimdLevelName(level) << ", " << threads << " threads";
            }
        }
    }
}

// Quarter and half turns and turns just off them; 30 degrees enlarged, reduced and turned back;
// nearest samples; squeezed axes; a clipped rectangle.
// clang-format off
const TTurnCase kTurnCases[] = {
    {0}, {90}, {180}, {270}, {-90}, {89.9999}, {90.0001}, {179.99}, {269.9}, {0.05},
    {30}, {30, 1.3}, {30, 0.45}, {-150, 2.5},
    {30, 1.0, false}, {90, 1.0, false},
    {30, 1.0, true, true}, {211, 0.8, true, true, true},
    {45, 1.0, false, false, true}};
// clang-format on

TEST(TileTurnedDraw, TurnsAsThePixelRuleAtEveryDepthLevelAndThreadCount) {
    for (const TTurnCase& c : kTurnCases) {
        ExpectTurnsAsThePixelRule<CImageTile32>(c);
        ExpectTurnsAsThePixelRule<CImageTile8>(c);
        ExpectTurnsAsThePixelRule<CImageTile1>(c);
    }
}

// Painting onto present tiles blends by the processor level of the blends; both levels keep to the
// rule, and a translucent page takes every branch of it.
TEST(TileTurnedDraw, PaintsOverTranslucentTilesAtBothBlendLevels) {
    for (int32_t blendLevel : {2, 3}) {
        testing_util::ScopedBlendLevel scopedBlend(blendLevel);
        ExpectTurnsAsThePixelRule<CImageTile32>({30});
        ExpectTurnsAsThePixelRule<CImageTile32>({-60, 0.7});
    }
}

// A page sized source whose tiles are mostly absent: tiles under which no source tile lies are
// neither made nor visited, and the drawn ones hold the samples.
TEST(TileTurnedDraw, MakesTilesOnlyWhereSamplesAreNotZero) {
    CImageTile32 src, dst;
    src.Resize(1000, 900);
    for (int32_t yy = 500; yy < 520; ++yy)
        for (int32_t xx = 600; xx < 640; ++xx) src.SetPixel(xx, yy, 0xFF336699u);
    src.GetOrCreateTile(1, 1);  // present, all zeros
    dst.Resize(1000, 900);
    dst.RotateFrom(src, 0.3, 1.0, true, nullptr, 500, 450, nullptr);
    CImageTile32 want;
    want.Resize(1000, 900);
    TurnPixelByPixel(&want, src, 0.3, 1.0, true, nullptr, 0, 0, 1000, 900, 500, 450);
    EXPECT_TRUE(SameTiles(dst, want));
    EXPECT_TRUE(dst.HasTiles());
}

}  // namespace
}  // namespace tavu
