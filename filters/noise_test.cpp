// Noise: the generator drawn from the seed in pixel order at each depth (transparent 32-bit pixels
// drawing nothing, grey noise keeping grey, clamping), amount 1 changing nothing, the 1-bit cap of
// 128 and the mask.
#include "filters/noise.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "filters/blur_results_test_util.h"
#include "filters/filter_test_util.h"
#include "image/fill_test_util.h"
#include "image/random.h"

namespace tavu {
namespace {

using testing_util::TLcg;

using testing_util::Whole;

TLcg Seeded(uint32_t seed) {
    TLcg lcg(seed);
    lcg.Next();
    return lcg;
}

uint32_t Clamp(int32_t v) { return uint32_t(std::clamp(v, 0, 255)); }

TEST(Noise, DrawsFromTheSeedInPixelOrderAtEachDepth) {
    SetNoiseSeed(1234);
    // 32 bits, colour noise at amount 32: three draws per opaque pixel, none for transparent ones.
    CImageTile32 g;
    g.Resize(4, 2);
    const uint32_t pixels[4] = {0xFF102030u, 0x00FFFFFFu, 0x80FA0500u, 0xFF808080u};
    for (int32_t x = 0; x < 4; ++x) g.SetPixel(x, 0, pixels[x]);
    CImageTile32 grey;
    grey.Copy(g);
    NoiseTiles32(Whole(g), &g, 32, 0);
    TLcg lcg = Seeded(1234);
    for (int32_t x = 0; x < 4; ++x) {
        const uint32_t c = pixels[x];
        if (!(c >> 24)) {
            EXPECT_EQ(g.GetPixel(x, 0), c);
            continue;
        }
        uint32_t want = c & 0xFF000000u;
        for (int shift = 16; shift >= 0; shift -= 8)
            want |= Clamp(int32_t((c >> shift) & 255) + int32_t(lcg.Below(32)) - 16) << shift;
        EXPECT_EQ(g.GetPixel(x, 0), want) << x;
    }
    // Grey noise: one draw for all three channels, so a grey pixel stays grey.
    NoiseTiles32(Whole(grey), &grey, 512, 1);
    const uint32_t p = grey.GetPixel(3, 0);
    EXPECT_EQ((p >> 16) & 255, p & 255);
    EXPECT_EQ((p >> 8) & 255, p & 255);
    lcg = Seeded(1234);
    lcg.Next();
    lcg.Next();
    EXPECT_EQ(p & 255, Clamp(128 + int32_t(lcg.Below(512)) - 256));

    // 8 bits: every pixel draws, empty ones too, and amount 1 changes nothing.
    CImageTile8 g8;
    g8.Resize(200, 3);
    g8.SetPixel(0, 0, 250);
    CImageTile8 same;
    same.Copy(g8);
    NoiseTiles8(Whole(g8), &g8, 32);
    lcg = Seeded(1234);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 200; ++x)
            ASSERT_EQ(g8.GetPixel(x, y), Clamp(int32_t(same.GetPixel(x, y)) + int32_t(lcg.Below(32)) - 16)) << x;
    NoiseTiles8(Whole(same), &same, 1);
    for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(same.GetPixel(x, 0), x ? 0 : 250);

    // 1 bit: a flip when the draw's low byte is below the amount, capped at 128.
    CImageTile1 b, capped;
    b.Resize(300, 2);
    capped.Resize(300, 2);
    NoiseTiles1(Whole(b), &b, 1000);
    NoiseTiles1(Whole(capped), &capped, 128);
    lcg = Seeded(1234);
    int32_t flips = 0;
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            const uint8_t want = (lcg.Next() & 0xFF) < 128;
            ASSERT_EQ(b.GetPixel(x, y), want) << x;
            ASSERT_EQ(capped.GetPixel(x, y), want) << x;
            flips += want;
        }
    EXPECT_GT(flips, 0);
}

TEST(Noise, TheMaskMixesAtEightAndThirtyTwoBitsAndGatesOneBitAt128) {
    SetNoiseSeed(77);
    CImageTile8 mask;
    mask.Resize(64, 1);
    mask.SetPixel(1, 0, 255);
    mask.SetPixel(2, 0, 128);
    mask.SetPixel(3, 0, 127);
    TFilterTarget t = Whole(mask);
    t.mask = &mask;

    CImageTile8 g8, full8;
    g8.Resize(64, 1);
    for (int32_t x = 0; x < 64; ++x) g8.SetPixel(x, 0, 100);
    full8.Copy(g8);
    NoiseTiles8(Whole(full8), &full8, 200);
    NoiseTiles8(t, &g8, 200);
    EXPECT_EQ(g8.GetPixel(0, 0), 100);
    EXPECT_EQ(g8.GetPixel(1, 0), full8.GetPixel(1, 0));
    EXPECT_EQ(g8.GetPixel(2, 0), (128 * full8.GetPixel(2, 0) + 127 * 100) / 255);

    CImageTile32 g32, full32;
    g32.Resize(64, 1);
    for (int32_t x = 0; x < 64; ++x) g32.SetPixel(x, 0, 0xFF646464u);
    full32.Copy(g32);
    NoiseTiles32(Whole(full32), &full32, 200, 0);
    NoiseTiles32(t, &g32, 200, 0);
    EXPECT_EQ(g32.GetPixel(0, 0), 0xFF646464u);
    EXPECT_EQ(g32.GetPixel(1, 0), full32.GetPixel(1, 0));
    EXPECT_EQ(g32.GetPixel(2, 0) & 255, (128 * (full32.GetPixel(2, 0) & 255) + 127 * 100) / 255);

    // 1 bit: at amount 128 about half the pixels flip unmasked; under the mask only 1 and 2 may.
    CImageTile1 b, full1;
    b.Resize(64, 1);
    full1.Resize(64, 1);
    NoiseTiles1(Whole(full1), &full1, 128);
    NoiseTiles1(t, &b, 128);
    for (int32_t x = 0; x < 64; ++x)
        EXPECT_EQ(b.GetPixel(x, 0), x == 1 || x == 2 ? full1.GetPixel(x, 0) : 0) << x;
}

// The noisy pictures pinned by their hashes, with the generator's next draw after each: colour and
// grey noise, 8 and 1 bits, a partial rectangle, a mask at an offset; every vector level and
// thread count gives the same.
TEST(Noise, KeepsItsPicturesAtEveryLevelAndThreadCount) {
    struct TCase {
        int32_t bits;
        int32_t kind;
        double amount;
        bool partial;
        bool mask;
        uint64_t hash;
    };
    const TCase cases[] = {
        {32, 0, 32, false, false, 3366061868889963934ull},
        {32, 1, 32, false, false, 17483160584113633340ull},
        {32, 0, 255, true, true, 7014079293623888118ull},
        {32, 1, 3.5, false, true, 9462650469126934459ull},
        {8, 0, 32, false, false, 10002594362222826652ull},
        {8, 0, 100, true, false, 14795298954778483229ull},
        {8, 0, 17, false, true, 895608401188033809ull},
        {1, 0, 32, false, false, 2809481251357101573ull},
        {1, 0, 300, true, true, 9609574944176491512ull},
    };
    CImageTile8 mask;
    testing_util::PaintBlurMask(&mask);
    for (const TCase& c : cases) {
        TFilterTarget t;
        t.rect = c.partial ? NRECT(40, 100, 200, 150) : NRECT(0, 0, 333, 290);
        if (c.mask) {
            t.mask = &mask;
            t.offsetX = 5;
            t.offsetY = 2;
        }
        for (const testing_util::TKernelRun& run : testing_util::kKernelRuns) {
            testing_util::ApplyKernelRun(run);
            SetNoiseSeed(int32_t(c.amount * 7) + c.kind);
            uint64_t hash = 0;
            if (c.bits == 32) {
                CImageTile32 g;
                testing_util::PaintBlurGrid(&g, uint32_t(c.amount));
                ASSERT_TRUE(NoiseTiles32(t, &g, c.amount, c.kind));
                hash = testing_util::GridHash(g);
            } else if (c.bits == 8) {
                CImageTile8 g;
                testing_util::PaintBlurGrid(&g, uint32_t(c.amount));
                ASSERT_TRUE(NoiseTiles8(t, &g, c.amount));
                hash = testing_util::GridHash(g);
            } else {
                CImageTile8 paint;
                testing_util::PaintBlurGrid(&paint, uint32_t(c.amount));
                CImageTile1 g;
                g.Resize(333, 290);
                for (int32_t y = 0; y < 290; ++y)
                    for (int32_t x = 0; x < 333; ++x)
                        if (paint.GetTile(x / 128, y / 128)) g.SetPixel(x, y, paint.GetPixel(x, y) >> 7);
                ASSERT_TRUE(NoiseTiles1(t, &g, c.amount));
                hash = testing_util::GridHash(g);
            }
            hash = hash * 31 + uint64_t(DrawRandom());
            EXPECT_EQ(hash, c.hash) << c.bits << " bits, kind " << c.kind << ", amount " << c.amount << ", simd "
                                    << run.simd << ", threads " << run.threads;
        }
    }
    testing_util::EndKernelRuns();
}

}  // namespace
}  // namespace tavu
