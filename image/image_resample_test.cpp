/*
 * Checks scaling of 32-bit images against results worked out by hand or taken from a second
 * resample. The cases cover the choice of quality, alpha weighting, sums and positions beyond 32
 * bits, clipping, progress reports and the block averages. Random images serve where only equality
 * matters, flat or hand-set ones where exact values do.
 */
#include <gtest/gtest.h>

#include "image/image32.h"
#include "image/pixel_test_util.h"
#include "image/progress_test_util.h"

using namespace tavu;
using tavu::testing_util::FillRandom;
using tavu::testing_util::ProgressRecorder;
using tavu::testing_util::SamePixels;
using tavu::testing_util::ScopedProgressClock;

TEST(Resample, EnlargingTwofoldAlwaysSamplesNearest) {
    CImage32 src(100, 100);
    FillRandom(&src, 1);
    // 100 onto 300 is a ratio of 0.33, below the 0.5 limit, so quality 1 has to give the same
    // pixels as quality 0.
    CImage32 big(300, 300), bigNearest(300, 300);
    EXPECT_TRUE(big.ResampleFrom(src, 1, nullptr));
    EXPECT_TRUE(bigNearest.ResampleFrom(src, 0, nullptr));
    EXPECT_TRUE(SamePixels(big, bigNearest));
    EXPECT_EQ(big.GetPixel(299, 299), src.GetPixel(99, 99));

    // A ratio of 0.67 keeps the requested quality.
    CImage32 mid(150, 150), midNearest(150, 150);
    EXPECT_TRUE(mid.ResampleFrom(src, 1, nullptr));
    EXPECT_TRUE(midNearest.ResampleFrom(src, 0, nullptr));
    EXPECT_FALSE(SamePixels(mid, midNearest));
}

TEST(Resample, AreaAverageWeighsByAlpha) {
    // 4 x 4 onto 2 x 2: each result is its 2 x 2 block; the footprint's far row and column weigh 0.
    CImage32 src(4, 4), dst(2, 2);
    // Four different opaque colours, so that a missing or doubly counted pixel would change the
    // mean.
    const uint32_t block[4] = {0xFF102030u, 0xFF112233u, 0xFF000001u, 0xFFFFFFFFu};
    src.Fill(0xFF000000u);
    for (int i = 0; i < 4; ++i) src.SetPixel(i & 1, i >> 1, block[i]);
    // Top right: opaque red beside transparent black; the colour stays red, the alpha halves.
    src.SetPixel(2, 0, 0xFFFF0000u);
    src.SetPixel(3, 0, 0);
    src.SetPixel(2, 1, 0);
    src.SetPixel(3, 1, 0xFFFF0000u);
    // Bottom left: wholly transparent, whatever the colour bits.
    for (int y = 2; y < 4; ++y)
        for (int x = 0; x < 2; ++x) src.SetPixel(x, y, 0x00FFFFFFu);
    EXPECT_TRUE(dst.ResampleFrom(src, 1, nullptr));
    // Plain truncating means, since equal alphas cancel out: blue is 355 / 4 = 88.
    const uint32_t b = (0x30 + 0x33 + 0x01 + 0xFF) / 4, g = (0x20 + 0x22 + 0x00 + 0xFF) / 4,
                   r = (0x10 + 0x11 + 0x00 + 0xFF) / 4;
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFF000000u | r << 16 | g << 8 | b);
    // Alpha is 510 * 255 / 1020 = 127 = 0x7F. Red is divided by the alpha sum and not by the
    // weight, so it stays 255.
    EXPECT_EQ(dst.GetPixel(1, 0), 0x7FFF0000u);
    EXPECT_EQ(dst.GetPixel(0, 1), 0u);
    EXPECT_EQ(dst.GetPixel(1, 1), 0xFF000000u);
}

TEST(Resample, StrongReductionsDoNotWrap) {
    // 600 x 600 opaque white into one pixel: the channel sums pass 2^32.
    CImage32 white(600, 600), one(1, 1);
    // Each channel sums to 600 * 600 * 255 * 255, about 23.4 thousand million, over five times
    // what 32 bits hold.
    white.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(one.ResampleFrom(white, 1, nullptr));
    EXPECT_EQ(one.GetPixel(0, 0), 0xFFFFFFFFu);

    // 40000 columns into two: the second footprint starts at 20000 << 16, beyond 32-bit positions.
    CImage32 strip(40000, 1), two(2, 1);
    for (int x = 0; x < 40000; ++x) strip.SetPixel(x, 0, x < 20000 ? 0xFFFF0000u : 0xFF0000FFu);
    for (uint8_t q : {0, 1, 3}) {
        // Cleared for each quality so that a pixel left over from the previous one cannot pass.
        two.Fill(0);
        EXPECT_TRUE(two.ResampleFrom(strip, q, nullptr));
        EXPECT_EQ(two.GetPixel(0, 0), 0xFFFF0000u) << int(q);
        EXPECT_EQ(two.GetPixel(1, 0), 0xFF0000FFu) << int(q);
    }
}

TEST(Resample, SupersampleTakesThreeByTwo) {
    // The ratio is 3 across and 2 down, so the six samples of each result are exactly its own 3 x
    // 2 block.
    CImage32 src(6, 2), dst(2, 1);
    src.Fill(0);
    src.SetPixel(0, 0, 0xFF0000FFu);
    src.SetPixel(2, 1, 0x800000FFu);
    src.SetPixel(3, 0, 0xFF00FF00u);
    EXPECT_TRUE(dst.ResampleFrom(src, 3, nullptr));
    // Six samples weigh 6 * 255 = 1530. The alphas 255 and 128 give 383 * 255 / 1530 = 63, and the
    // empty samples do not darken the blue.
    EXPECT_EQ(dst.GetPixel(0, 0), (uint32_t((255 + 128) * 255 / 1530) << 24) | 0xFFu);
    EXPECT_EQ(dst.GetPixel(1, 0), (uint32_t(255 * 255 / 1530) << 24) | 0xFF00u);
}

TEST(Resample, UndefinedQualityIsRefusedAndRectanglesClip) {
    CImage32 src(8, 8), dst(4, 4);
    FillRandom(&src, 3);
    dst.Fill(0x12345678u);
    // Includes 2, which lies between two valid qualities; a refusal must leave the destination
    // untouched.
    for (uint8_t q : {2, 4, 255}) {
        EXPECT_FALSE(dst.ResampleFrom(src, q, nullptr)) << int(q);
        EXPECT_TRUE(dst.IsFilledWith(0x12345678u));
    }

    CImage32 whole(4, 4);
    EXPECT_TRUE(whole.ResampleFrom(src, 1, nullptr));
    // Clipped to the 4 x 4 image, this rectangle leaves columns 0 and 1 of rows 2 and 3, which
    // must equal the full resample.
    EXPECT_TRUE(dst.ResampleRectFrom(src, -1, 2, 3, 9, 1, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.GetPixel(x, y), (x < 2 && y >= 2) ? whole.GetPixel(x, y) : 0x12345678u)
                << x << "," << y;
}

TEST(Resample, ReportsEveryRowWithoutStopping) {
    ScopedProgressClock clock;
    ProgressRecorder rec;
    ProgressRecorder::answer = false;  // a cancel does not shorten the operation
    CImage32 src(6, 6), dst(3, 3), expected(3, 3);
    FillRandom(&src, 4);
    EXPECT_TRUE(dst.ResampleFrom(src, 1, &ProgressRecorder::Callback));
    EXPECT_TRUE(expected.ResampleFrom(src, 1, nullptr));
    EXPECT_TRUE(SamePixels(dst, expected));
    ASSERT_EQ(rec.reports.size(), 3u);
    // A report counts the rows before the current one, so three rows begin at 0 and end at two
    // thirds, not at 100.
    EXPECT_DOUBLE_EQ(rec.reports[0].percent, 0.0);
    EXPECT_DOUBLE_EQ(rec.reports[2].percent, 200.0 / 3.0);
}

TEST(Resample, HalvingAndQuarteringAverageBlocks) {
    // The odd size leaves a fifth row and column that must not enter any block.
    CImage32 src(5, 5);
    FillRandom(&src, 5);
    CImage32 half(2, 2);
    half.Fill(0);
    EXPECT_TRUE(half.HalveFrom(src));
    // Averages the three colour channels with truncation and sets alpha to opaque whatever the
    // inputs hold; the shift stops before 24 for that reason.
    auto mean = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        uint32_t out = 0xFF000000u;
        for (int s = 0; s < 24; s += 8)
            out |= ((((a >> s) & 255) + ((b >> s) & 255) + ((c >> s) & 255) + ((d >> s) & 255)) / 4) << s;
        return out;
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(half.GetPixel(x, y),
                      mean(src.GetPixel(2 * x, 2 * y), src.GetPixel(2 * x + 1, 2 * y),
                           src.GetPixel(2 * x, 2 * y + 1), src.GetPixel(2 * x + 1, 2 * y + 1)));

    // Nine columns make two blocks of four, and the ninth is ignored.
    CImage32 big(9, 4), quarter(2, 1);
    FillRandom(&big, 6);
    quarter.Fill(0);
    EXPECT_TRUE(quarter.QuarterFrom(big));
    auto sub = [&](int x, int y) {
        return mean(big.GetPixel(x, y), big.GetPixel(x + 1, y), big.GetPixel(x, y + 1),
                    big.GetPixel(x + 1, y + 1));
    };
    // Built as a mean of four truncated means, because one mean over sixteen pixels could differ
    // in the last digit.
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(quarter.GetPixel(x, 0),
                  mean(sub(4 * x, 0), sub(4 * x + 2, 0), sub(4 * x, 2), sub(4 * x + 2, 2)));
}
