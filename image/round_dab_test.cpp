/*
 * Checks the round dab drawn into plain pictures, along with the falloff table and the row-wise
 * coverage it is built on. The main tool is a slow drawing routine that decides every pixel of the
 * box on its own, taking corner counts and sample coverage from TLiteralDab; its pictures must
 * equal those of DrawRoundDab exactly. The coverage test compares the counted column ranges with
 * the same literal dab. Random cases use fixed seeds, and the dithered ones also depend on the
 * shared noise image.
 */
#include "image/round_dab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "image/blend_table.h"
#include "image/image32.h"
#include "image/noise_image.h"
#include "image/plot_pixel.h"
#include "image/round_dab_coverage.h"
#include "image/round_dab_test_util.h"

using namespace tavu;
using testing_util::TLiteralDab;

namespace {

// CImage32::DrawRoundDab as the rule states it, pixel by pixel over the whole box.
void LiteralDrawRoundDab(CImage32* image, double x, double y, double r, const TDabParam& p) {
    const TLiteralDab dab{x, y, r, p.grid};
    std::vector<int32_t> falloff;
    // The table already contains the opacity, which is why a soft alpha below replaces p.opacity
    // instead of being multiplied by it.
    if (p.soft) BuildSoftDabTable(r, p.opacity, p.hardness, &falloff);
    // Truncation sets the box: x = 5.5 with r = 0.2 starts at trunc(5.3) = 5 and spans trunc(2.4)
    // = 2 columns, 5 and 6.
    const int x0 = int(std::trunc(x - r)), y0 = int(std::trunc(y - r)), side = int(std::trunc(2 * r + 2));
    const int cx = int(std::trunc(x)), cy = int(std::trunc(y));
    for (int py = y0; py < y0 + side; ++py) {
        for (int px = x0; px < x0 + side; ++px) {
            if (!image->IsInside(px, py)) continue;
            // A small disc can lie between the corners of a pixel and contain none of them, so up
            // to radius 3 each pixel counts as an edge and is sampled. Above that, 0 corners means
            // skip and 4 means full coverage without sampling.
            const int k = r <= 3 ? 1 : dab.Corners(px, py);
            if (k == 0) continue;
            int alpha = p.opacity;
            if (p.soft) {
                // The falloff is measured from the truncated centre in whole pixel steps, while
                // coverage uses the exact centre.
                alpha = falloff[GetBltTable().distanceTable[std::abs(py - cy) * 512 + std::abs(px - cx)] >> 14];
                if (alpha == 0) continue;
            }
            if (p.dither) {
                // The noise is compared with the alpha before edge coverage is applied. With alpha
                // 90, a noise value of 60 draws at 255 and one of 91 not at all; an edge pixel is
                // then still scaled by its coverage.
                if (GetNoisePixel(px, py) > alpha) continue;
                alpha = 255;
            }
            if (k != 4) {
                int c = dab.Coverage(px, py);
                if (!p.antiAlias) {
                    // Without anti-aliasing the edge is decided at half coverage: 127 is dropped,
                    // 128 counts as full.
                    if (c < 128) continue;
                    c = 255;
                }
                // The division cuts the fraction: coverage 100 with alpha 90 gives 9000 / 255 =
                // 35.
                alpha = c * alpha / 255;
            }
            if (p.composite) {
                PlotPixelOnTransparent32(image, px, py, p.color, uint8_t(alpha));
            } else {
                PlotPixelProtectAlpha32(image, px, py, p.color, uint8_t(alpha));
            }
        }
    }
}

void FillMixed(CImage32* image, uint32_t seed) {
    std::mt19937 gen(seed);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const uint32_t kinds[] = {0, 0xFF204060u, 0x80A0B0C0u, 0x00FFFFFFu};
            // The patches are 7 x 5 pixels, and the random bit mixes each with the next kind, so
            // differing pixels meet inside a single dab row. The last kind has colour bits but no
            // alpha, which shows whether hidden colour leaks into a result.
            image->SetPixel(x, y, kinds[(x / 7 + y / 5 + gen() % 2) % 4]);
        }
    }
}

}  // namespace

TEST(SoftDabTable, WorkedValuesAndHardnessLimits) {
    std::vector<int32_t> t;
    BuildSoftDabTable(10.0, 255, 1.0, &t);
    ASSERT_EQ(t.size(), 60u);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[20], 65);
    EXPECT_EQ(t[40], 1);
    // The tail past the last non-zero entry stays readable and gives 0, which the drawing rule
    // takes as nothing to draw.
    for (size_t i = 41; i < 60; ++i) EXPECT_EQ(t[i], 0) << i;

    std::vector<int32_t> a, b;
    // Hardness is held between 1 and 100: 0.5 acts as 1, 300 as 100, and NaN falls back to 1.
    BuildSoftDabTable(7.3, 200, 0.5, &a);
    BuildSoftDabTable(7.3, 200, 1.0, &b);
    EXPECT_EQ(a, b);
    BuildSoftDabTable(7.3, 200, 300.0, &a);
    BuildSoftDabTable(7.3, 200, 100.0, &b);
    EXPECT_EQ(a, b);
    BuildSoftDabTable(7.3, 200, std::nan(""), &a);
    BuildSoftDabTable(7.3, 200, 1.0, &b);
    EXPECT_EQ(a, b);
    // A harder falloff keeps more of the disc near full strength.
    BuildSoftDabTable(10.0, 255, 4.0, &a);
    // The same entry was 65 at hardness 1.
    EXPECT_GT(a[20], 200);
}

TEST(RoundDabCoverage, CountedRangesEqualTheCornerAndSampleRule) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> pos(-3.0, 40.0), rad(0.05, 30.0);
    const TParam3 grids[] = {{5, 1, 1}, {25, 5, 1}, {25, 1, 5}, {11, 1, 1}, {16, 4, 1}, {4, 1, 1}, {9, 1, 1}, {3, 2, 2}};
    for (int i = 0; i < 400; ++i) {
        // Every tenth radius is enlarged up to 240, far beyond the 48 x 48 area, so that rows
        // lying wholly inside the disc and clipped boxes occur too.
        const TLiteralDab dab{pos(gen), pos(gen), i % 10 == 0 ? rad(gen) * 8 : rad(gen), grids[i % 8]};
        CRoundDabCoverage c;
        // Setup refuses a dab whose box misses the area, and then there are no rows to compare.
        if (!c.Setup(dab.x, dab.y, dab.r, dab.grid, 48, 48)) continue;
        for (int py = c.top; py < c.bottom; ++py) {
            // The ranges and counts read below belong to one row, so this has to come before them
            // for each py.
            c.BeginRow(py);
            for (int px = c.left; px < c.right; ++px) {
                const int k = dab.Corners(px, py);
                const bool edge = px >= c.edgeFirst && px <= c.edgeLast;
                const bool whole = px >= c.wholeFirst && px <= c.wholeLast;
                if (!c.small) {
                    ASSERT_EQ(c.CornerCount(px), k) << i << " " << px << "," << py;
                    ASSERT_EQ(edge, k > 0) << i;
                    // In a row without whole pixels the whole range has to be empty, as this must
                    // then be false for every column.
                    ASSERT_EQ(whole, k == 4) << i;
                } else {
                    // Small dabs do without corner counts: all columns of the box are edge columns
                    // and none is whole, so each pixel is sampled.
                    ASSERT_TRUE(edge && !whole);
                }
                ASSERT_EQ(c.Coverage(px), dab.Coverage(px, py)) << i << " " << px << "," << py;
            }
        }
    }
}

TEST(RoundDab, RadiusAndBoxLimits) {
    CImage32 image(1200, 1200);
    image.Fill(0);
    TDabParam p;
    p.color = 0xFF000000;
    // The picture holds the whole disc of radius 500, columns 100 to 1100, so this tests the
    // radius limit and not clipping.
    EXPECT_TRUE(image.DrawRoundDab(600, 600, 500.0, &p));
    EXPECT_FALSE(image.DrawRoundDab(600, 600, 500.0001, &p));
    EXPECT_FALSE(image.DrawRoundDab(600, 600, 0.0, &p));
    EXPECT_FALSE(image.DrawRoundDab(600, 600, -2.0, &p));
    // NaN compares false with everything, so a radius or centre of NaN must be refused explicitly
    // or by the way the range test is phrased.
    EXPECT_FALSE(image.DrawRoundDab(600, 600, std::nan(""), &p));
    EXPECT_FALSE(image.DrawRoundDab(-50, 600, 10.0, &p));
    EXPECT_FALSE(image.DrawRoundDab(600, std::nan(""), 10.0, &p));
}

// Radius 0.2 at (5.5, 5.5) with the 5 x 5 grid: only the sample at (5.4, 5.4) lies inside, so
// pixel (5, 5) gets 255 / 25 = 10 and nothing else is drawn.
TEST(RoundDab, TinyDabCoversOneSample) {
    CImage32 image(12, 12);
    image.Fill(0);
    TDabParam p;
    p.color = 0xFF000000;
    EXPECT_TRUE(image.DrawRoundDab(5.5, 5.5, 0.2, &p));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // An alpha of 10 is stored as (255 * (10 + 1)) >> 8 = 2805 >> 8 = 10.
            EXPECT_EQ(image.GetPixel(x, y), x == 5 && y == 5 ? ((255u * 11) >> 8) << 24 : 0u) << x << "," << y;
        }
    }
}

// Every option against the rule written out literally, over pictures of transparent, opaque and
// half-transparent pixels.
TEST(RoundDab, DrawsAsTheLiteralRule) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> pos(-4.0, 68.0), rad(0.1, 24.0), unit(0.0, 1.0);
    const TParam3 grids[] = {{5, 1, 1}, {25, 5, 1}, {11, 1, 1}, {4, 1, 1}};
    // Both drawings read the same noise image, so it is set up before the first dithered case.
    InitNoiseImageWithSeed(3);
    for (int i = 0; i < 300; ++i) {
        TDabParam p;
        // The options follow different remainders of i, so they meet in changing combinations
        // while a failing dab number can be repeated exactly.
        p.color = i % 3 ? 0xFF1030A0u : 0x80FF8000u;
        p.opacity = uint8_t(i % 4 ? 255 : gen() % 256);
        p.antiAlias = i % 5 != 1;
        p.grid = grids[i % 4];
        p.composite = i % 6 != 2;
        p.soft = i % 3 == 1;
        p.hardness = 1.0 + (i % 7) * 3.0;
        p.dither = i % 8 == 3;
        // Radius 3.0 is the last one treated as small, so the limit itself is drawn every
        // twentieth time.
        const double x = pos(gen), y = pos(gen), r = i % 20 == 0 ? 3.0 : rad(gen);
        CImage32 ours(64, 64), literal(64, 64);
        FillMixed(&ours, uint32_t(i));
        literal.Copy(ours);
        const bool drawn = ours.DrawRoundDab(x, y, r, &p);
        LiteralDrawRoundDab(&literal, x, y, r, p);
        for (int py = 0; py < 64; ++py) {
            for (int px = 0; px < 64; ++px) {
                ASSERT_EQ(ours.GetPixel(px, py), literal.GetPixel(px, py)) << "dab " << i << " at " << px << "," << py;
            }
        }
        if (!drawn) {
            // A refusal is accepted only if the dab lies outside the picture or is too large. The
            // pixel comparison above has already shown that the literal rule draws nothing there
            // either.
            EXPECT_TRUE(x + r < 0 || y + r < 0 || x - r >= 64 || y - r >= 64 || r > 500);
        }
    }
}

// Dithered pixels are drawn at full strength or not at all; without composite, transparent
// pixels are left alone and opaque ones keep their alpha.
TEST(RoundDab, DitherAndCompositeRules) {
    CImage32 image(40, 40);
    image.Fill(0);
    TDabParam p;
    p.color = 0xFF000000;
    p.opacity = 90;
    p.dither = 1;
    p.soft = 1;
    image.DrawRoundDab(20, 20, 15, &p);
    int drawn = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint32_t a = image.GetPixel(x, y) >> 24;
            EXPECT_TRUE(a == 0 || a == 255);
            drawn += a == 255;
        }
    }
    // The bounds are wide because the exact number depends on the noise. The disc has about 707
    // pixels, of which a flat opacity of 90 would keep roughly 250, and the soft falloff lowers
    // that further.
    EXPECT_GT(drawn, 20);
    EXPECT_LT(drawn, 600);

    CImage32 half(40, 40);
    half.Fill(0);
    // Only columns 0 to 19 are opaque, so the dab centred on column 20 covers both kinds: (15, 20)
    // turns blue and (25, 20), equally far inside, stays empty.
    half.FillRect(0, 0, 20, 40, 0xFFFFFFFF);
    TDabParam q;
    q.color = 0xFF0000FF;
    q.composite = 0;
    half.DrawRoundDab(20, 20, 10, &q);
    EXPECT_EQ(half.GetPixel(15, 20), 0xFF0000FFu);
    EXPECT_EQ(half.GetPixel(25, 20), 0u);
}
