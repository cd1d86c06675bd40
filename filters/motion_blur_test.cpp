// Motion blur: the reach along 0 degrees of a vertical edge, the worked five samples of strength 1,
// transparent samples lowering alpha, angles a half turn apart smearing alike, the mask's mix, and
// tiles with nothing around them left alone.
#include "filters/motion_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "filters/blur_results_test_util.h"
#include "filters/filter_test_util.h"

namespace tavu {
namespace {

using testing_util::Whole;

TEST(MotionBlur, AlongZeroDegreesAVerticalEdgeChangesOnlyTheColumnsWithinReach) {
    CImageTile8 g;
    g.Resize(300, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 300; ++x) g.SetPixel(x, y, x < 150 ? 10 : 200);
    CImageTile8 before;
    before.Copy(g);
    // Length 4: samples at half-pixel steps from -4 to +4 pixels.
    ASSERT_TRUE(MotionBlurTiles8(Whole(g), &g, 4, 0));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            const bool reach = x >= 146 && x <= 153;
            EXPECT_EQ(g.GetPixel(x, y) != before.GetPixel(x, y), reach) << x << "," << y;
        }
    // The same edge smeared vertically does not change at all.
    CImageTile8 v;
    v.Copy(before);
    MotionBlurTiles8(Whole(v), &v, 4, std::numbers::pi / 2);
    for (int32_t x = 0; x < 300; ++x) EXPECT_EQ(v.GetPixel(x, 20), before.GetPixel(x, 20));
}

TEST(MotionBlur, StrengthOneTakesFiveSamplesFlooredToWholePixels) {
    CImageTile8 g;
    g.Resize(64, 4);
    for (int32_t x = 0; x < 64; ++x) g.SetPixel(x, 1, uint8_t(x * 3 + 1));
    CImageTile8 a, b;
    a.Copy(g);
    b.Copy(g);
    MotionBlurTiles8(Whole(a), &a, 1, 0);
    // Offsets -1, -0.5, 0, 0.5, 1 floor to -1, -1, 0, 0, 1: (28 + 28 + 31 + 31 + 34) / 5 = 30.
    EXPECT_EQ(a.GetPixel(10, 1), 30);
    // A half turn further smears alike.
    MotionBlurTiles8(Whole(b), &b, 1, std::numbers::pi);
    for (int32_t x = 0; x < 64; ++x) EXPECT_NEAR(b.GetPixel(x, 1), a.GetPixel(x, 1), 1) << x;
    // At the image's left edge only the samples inside count: (1 + 1 + 4) / 3... of 0, 0, 1 = 2.
    EXPECT_EQ(a.GetPixel(0, 1), (1 + 1 + 4) / 3);
}

TEST(MotionBlur, TransparentSamplesLowerAlphaAndAllTransparentGivesZero) {
    CImageTile32 g;
    g.Resize(64, 4);
    g.SetPixel(0, 0, 0x01000000u);  // makes the tile present; its neighbours are transparent
    g.SetPixel(0, 0, 0);
    g.SetPixel(10, 1, 0xFFFF0000u);
    g.SetPixel(30, 1, 0x00123456u);  // transparent colour: becomes 0
    TFilterTarget t;
    t.rect = NRECT(0, 0, 64, 4);
    MotionBlurTiles32(t, &g, 1, 0);
    // Samples at 9, 9, 10, 10, 11: two opaque of five.
    EXPECT_EQ(g.GetPixel(10, 1), 0x66FF0000u);
    EXPECT_EQ(g.GetPixel(30, 1), 0u);
}

TEST(MotionBlur, TheMaskMixesResultAndSourceWithIntegerDivision) {
    CImageTile8 g, mask;
    g.Resize(64, 4);
    for (int32_t x = 0; x < 64; ++x) g.SetPixel(x, 0, x < 20 ? 255 : 0);
    g.SetPixel(63, 3, 1);
    mask.Resize(64, 4);
    mask.SetPixel(17, 0, 255);
    mask.SetPixel(18, 0, 128);
    mask.SetPixel(19, 0, 128);
    CImageTile8 full;
    full.Copy(g);
    MotionBlurTiles8(Whole(full), &full, 4, 0);
    TFilterTarget t = Whole(g);
    t.mask = &mask;
    MotionBlurTiles8(t, &g, 4, 0);
    EXPECT_EQ(g.GetPixel(17, 0), full.GetPixel(17, 0));
    for (const int32_t x : {18, 19})
        EXPECT_EQ(g.GetPixel(x, 0), (128 * full.GetPixel(x, 0) + 127 * 255) / 255) << x;
    EXPECT_EQ(g.GetPixel(16, 0), 255) << "unselected pixels keep their value";
    EXPECT_EQ(g.GetPixel(22, 0), 0);
}

TEST(MotionBlur, TilesWithNothingAroundThemAreNeitherReadNorWritten) {
    CImageTile8 g;
    g.Resize(1000, 128);
    g.SetPixel(127, 5, 200);
    MotionBlurTiles8(Whole(g), &g, 4, 0);
    EXPECT_NE(g.GetTile(1, 0), nullptr) << "the blur reaches into the next tile";
    EXPECT_GT(g.GetPixel(128, 5), 0);
    for (int32_t c = 2; c < g.tilesAcross; ++c) EXPECT_EQ(g.GetTile(c, 0), nullptr) << c;
}

// The blurred pictures pinned by their hashes: both depths, lengths from below one step to past
// the three-tile reach, directions around the circle, a partial rectangle, a mask at an offset, and
// the kernel into a grid with no tiles; every vector level and thread count gives the same.
TEST(MotionBlur, KeepsItsPicturesAtEveryLevelAndThreadCount) {
    struct TCase {
        int32_t bits;
        double length;
        double degrees;
        bool partial;  // the target's rectangle covers a few pixels only
        bool mask;
        bool intoEmpty;  // the kernel from the painted grid into one with no tiles
        uint64_t hash;
    };
    const TCase cases[] = {
        {32, 50, 0, false, false, false, 8349072577786043045ull},
        {32, 4, 90, false, false, false, 2224213577404544583ull},
        {32, 13.7, 30, false, false, false, 7770451308412732223ull},
        {32, 20, 45, false, false, false, 17168161104374735711ull},
        {32, 9, 135, false, true, false, 5745294443806829157ull},
        {32, 128, 200, false, false, false, 13099767767096638854ull},
        {32, 0.3, 0, false, false, false, 13142643055282855305ull},
        {32, 33, -75, true, false, false, 16631015786096997678ull},
        {32, 6, 3, false, false, true, 1638248423975458308ull},
        {32, 70, 88, false, true, false, 12998304659463110852ull},
        {8, 50, 0, false, false, false, 12486669032136240527ull},
        {8, 4, 90, false, false, false, 238513496864207068ull},
        {8, 13.7, 30, false, true, false, 15884073466394484490ull},
        {8, 20, 225, false, false, true, 2561651293840079097ull},
        {8, 250, 10, false, false, false, 17793299954835435403ull},
        {8, 7, 100, true, false, false, 9730189623461306126ull},
        {8, 1, 180, false, false, false, 13756721514642038176ull},
        {8, 40, -20, false, true, false, 6900182941685441538ull},
    };
    CImageTile8 mask;
    testing_util::PaintBlurMask(&mask);
    for (const TCase& c : cases) {
        TFilterTarget t;
        t.rect = c.partial ? NRECT(150, 140, 20, 20) : NRECT(0, 0, 333, 290);
        if (c.mask) {
            t.mask = &mask;
            t.offsetX = 7;
            t.offsetY = 4;
        }
        const double angle = c.degrees * std::numbers::pi / 180;
        for (const testing_util::TKernelRun& run : testing_util::kKernelRuns) {
            testing_util::ApplyKernelRun(run);
            uint64_t hash = 0;
            if (c.bits == 32) {
                CImageTile32 g;
                testing_util::PaintBlurGrid(&g, uint32_t(c.length * 10 + c.degrees));
                if (c.intoEmpty) {
                    CImageTile32 out;
                    out.Resize(333, 290);
                    ASSERT_TRUE(MotionBlurKernel32(t, g, &out, c.length, angle));
                    hash = testing_util::GridHash(out);
                } else {
                    ASSERT_TRUE(MotionBlurTiles32(t, &g, c.length, angle));
                    hash = testing_util::GridHash(g);
                }
            } else {
                CImageTile8 g;
                testing_util::PaintBlurGrid(&g, uint32_t(c.length * 10 + c.degrees));
                if (c.intoEmpty) {
                    CImageTile8 out;
                    out.Resize(333, 290);
                    ASSERT_TRUE(MotionBlurKernel8(t, g, &out, c.length, angle));
                    hash = testing_util::GridHash(out);
                } else {
                    ASSERT_TRUE(MotionBlurTiles8(t, &g, c.length, angle));
                    hash = testing_util::GridHash(g);
                }
            }
            EXPECT_EQ(hash, c.hash) << c.bits << " bits, length " << c.length << ", " << c.degrees
                                    << " degrees, simd " << run.simd << ", threads " << run.threads;
        }
    }
    testing_util::EndKernelRuns();
}

// The blur at many directions and lengths against the rule taken sample by sample: every step
// m = -n .. n floored to a pixel, samples outside the image or in absent tiles left out.
TEST(MotionBlur, MatchesTheSampleBySampleRuleAtAnyDirectionAndLength) {
    CImageTile32 g32;
    CImageTile8 g8;
    testing_util::PaintBlurGrid(&g32, 5);
    testing_util::PaintBlurGrid(&g8, 6);
    uint32_t state = 321;
    for (int k = 0; k < 12; ++k) {
        const double length = (testing_util::PaintValue(&state) % 900) / 10.0;
        const double angle = (testing_util::PaintValue(&state) % 6283) / 1000.0 - 3.1415;
        const int32_t dx = int32_t(std::cos(angle) * 65536 / 2), dy = int32_t(std::sin(angle) * 65536 / 2);
        const int32_t n = int32_t(2 * length);
        CImageTile32 out32;
        CImageTile8 out8;
        out32.Resize(333, 290);
        out8.Resize(333, 290);
        MotionBlurKernel32(Whole(g32), g32, &out32, length, angle);
        MotionBlurKernel8(Whole(g8), g8, &out8, length, angle);
        for (int32_t y = 0; y < 290; y += 3)
            for (int32_t x = 0; x < 333; x += 2) {
                int64_t count = 0, sa = 0, sr = 0, sg = 0, sb = 0, count8 = 0, sum8 = 0;
                for (int32_t m = -n; m <= n; ++m) {
                    const int32_t sx = x + int32_t((int64_t(dx) * m) >> 16), sy = y + int32_t((int64_t(dy) * m) >> 16);
                    if (sx < 0 || sy < 0 || sx >= 333 || sy >= 290 || !g32.GetTile(sx / 128, sy / 128)) continue;
                    const uint32_t c = g32.GetPixel(sx, sy), a = c >> 24;
                    ++count;
                    sa += a;
                    sr += a * ((c >> 16) & 255);
                    sg += a * ((c >> 8) & 255);
                    sb += a * (c & 255);
                    ++count8;
                    sum8 += g8.GetPixel(sx, sy);
                }
                const uint32_t want32 = !count || !sa ? 0
                                                      : uint32_t(sa / count) << 24 | uint32_t(sr / sa) << 16 |
                                                            uint32_t(sg / sa) << 8 | uint32_t(sb / sa);
                ASSERT_EQ(out32.GetPixel(x, y), want32) << x << "," << y << " length " << length << " angle " << angle;
                ASSERT_EQ(out8.GetPixel(x, y), count8 ? sum8 / count8 : 0) << x << "," << y << " length " << length
                                                                          << " angle " << angle;
            }
    }
}

// Blurred in place, a tall image (rows of tiles written while later rows are still being blurred)
// comes out as the kernel makes it from a copy, at every reach of the smear.
TEST(MotionBlur, InPlaceGivesWhatTheKernelGivesFromACopy) {
    CImageTile32 tall;
    tall.Resize(200, 1100);
    uint32_t state = 8;
    for (int32_t y = 0; y < 1100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if ((y / 128) % 4 != 2 && (x + y / 7) % 5 != 0)
                tall.SetPixel(x, y, 0xFF000000u | (testing_util::PaintValue(&state) & 0xFFFFFF));
    for (const double length : {3.0, 70.0, 150.0})
        for (const double degrees : {90.0, 60.0, -100.0}) {
            const double angle = degrees * std::numbers::pi / 180;
            CImageTile32 fromCopy, inPlace;
            fromCopy.Resize(200, 1100);
            inPlace.Copy(tall);
            ASSERT_TRUE(MotionBlurKernel32(Whole(tall), tall, &fromCopy, length, angle));
            ASSERT_TRUE(MotionBlurTiles32(Whole(tall), &inPlace, length, angle));
            EXPECT_EQ(testing_util::GridHash(inPlace), testing_util::GridHash(fromCopy))
                << "length " << length << ", " << degrees << " degrees";
        }
}

}  // namespace
}  // namespace tavu
