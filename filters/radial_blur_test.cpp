// Radial blur: the worked nine samples halfway to the diagonal, the centre pixel kept, strength 1
// leaving the middle alone, and a centre far outside the image blurring each row like a motion blur
// of the strength's length at both depths (the reach capped, so no tile within it is skipped).
#include "filters/radial_blur.h"

#include <gtest/gtest.h>

#include "filters/blur_results_test_util.h"
#include "filters/filter_test_util.h"
#include "filters/motion_blur.h"

namespace tavu {
namespace {

using testing_util::Whole;

TEST(RadialBlur, HalfwayToTheDiagonalNineHalfPixelStepsAlongTheLineFromTheCentre) {
    // 300 x 400: diagonal 500; (150, 200) lies 250 from (0, 0), so strength 4 gives n = 4 and the
    // direction (0.6, 0.8) floors the steps to offsets (-2,-2) (-1,-2) (-1,-1) (-1,-1) (0,0) x3 (0,1) (1,1).
    CImageTile8 g8;
    CImageTile32 g32;
    g8.Resize(300, 400);
    g32.Resize(300, 400);
    for (int32_t y = 195; y <= 205; ++y)
        for (int32_t x = 145; x <= 155; ++x) {
            const uint32_t v = uint32_t(10 * (x - 145) + (y - 195));
            g8.SetPixel(x, y, uint8_t(v));
            g32.SetPixel(x, y, 0xFF000000u | v * 0x010101u);
        }
    ASSERT_TRUE(RadialBlurTiles8(Whole(g8), &g8, 4, 0, 0));
    ASSERT_TRUE(RadialBlurTiles32(Whole(g32), &g32, 4, 0, 0));
    // Values 55 + 10 dx + dy: (9 x 55 + 10 x (-4) + (-4)) / 9 = 50.
    EXPECT_EQ(g8.GetPixel(150, 200), 50);
    EXPECT_EQ(g32.GetPixel(150, 200), 0xFF323232u);
}

TEST(RadialBlur, TheCentreKeepsItsValueAndStrengthOneLeavesItsSurroundingsAlone) {
    CImageTile8 g8;
    CImageTile32 g32;
    g8.Resize(100, 100);
    g32.Resize(100, 100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            g8.SetPixel(x, y, uint8_t(x * 2 + y));
            g32.SetPixel(x, y, (x + y) % 3 ? 0xFF000000u | uint32_t(x * 2 + y) : 0u);
        }
    CImageTile8 before8;
    CImageTile32 before32;
    before8.Copy(g8);
    before32.Copy(g32);
    // Strength 1 on a diagonal of 141: n stays 0 closer than 70.7 pixels.
    RadialBlurTiles8(Whole(g8), &g8, 1, 50, 50);
    RadialBlurTiles32(Whole(g32), &g32, 1, 50, 50);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            ASSERT_EQ(g8.GetPixel(x, y), before8.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(g32.GetPixel(x, y), before32.GetPixel(x, y)) << x << "," << y;
        }
    // A strong blur still keeps the centre pixel itself: only it is sampled there.
    RadialBlurTiles8(Whole(g8), &g8, 200, 50, 50);
    RadialBlurTiles32(Whole(g32), &g32, 200, 50, 50);
    EXPECT_EQ(g8.GetPixel(50, 50), before8.GetPixel(50, 50));
    EXPECT_EQ(g32.GetPixel(50, 50), before32.GetPixel(50, 50));
    EXPECT_NE(g8.GetPixel(10, 50), before8.GetPixel(10, 50));
}

TEST(RadialBlur, ACentreFarOutsideBlursEachRowLikeAMotionBlurOfTheStrengthAtBothDepths) {
    // Three tiles across; content only in the middle one. Along row 5 towards a centre far to the
    // left the line is horizontal and the ratio is capped at 1: +-4 pixels, as a motion blur of 4.
    CImageTile8 g8;
    CImageTile32 g32;
    g8.Resize(384, 10);
    g32.Resize(384, 10);
    for (int32_t x = 128; x < 256; ++x) {
        g8.SetPixel(x, 5, uint8_t(x * 5));
        g32.SetPixel(x, 5, 0xFF000000u | uint32_t(x * 5 % 256) << 8);
    }
    CImageTile8 motion8;
    CImageTile32 motion32;
    motion8.Copy(g8);
    motion32.Copy(g32);
    MotionBlurTiles8(Whole(motion8), &motion8, 4, 0);
    MotionBlurTiles32(Whole(motion32), &motion32, 4, 0);
    RadialBlurTiles8(Whole(g8), &g8, 4, -100000, 5);
    RadialBlurTiles32(Whole(g32), &g32, 4, -100000, 5);
    for (int32_t x = 0; x < 384; ++x) {
        EXPECT_EQ(g8.GetPixel(x, 5), motion8.GetPixel(x, 5)) << x;
        EXPECT_EQ(g32.GetPixel(x, 5), motion32.GetPixel(x, 5)) << x;
    }
}

// The blurred pictures pinned by their hashes: both depths, weak and strong, the centre inside,
// at a corner and far outside, a mask at an offset; every vector level and thread count gives the
// same.
TEST(RadialBlur, KeepsItsPicturesAtEveryLevelAndThreadCount) {
    struct TCase {
        int32_t bits;
        double strength;
        int32_t cx, cy;
        bool mask;
        uint64_t hash;
    };
    const TCase cases[] = {
        {32, 25, 166, 145, false, 3636782228121520844ull},
        {32, 3, 0, 0, false, 15188118731837414759ull},
        {32, 200, 300, 20, true, 9932889200143917554ull},
        {32, 60, -900, 400, false, 2077935740063725383ull},
        {8, 25, 166, 145, false, 15780034332455006603ull},
        {8, 120, 10, 280, true, 5424345912848404641ull},
        {8, 7, 5000, 100, false, 17003969097901153896ull},
    };
    CImageTile8 mask;
    testing_util::PaintBlurMask(&mask);
    for (const TCase& c : cases) {
        TFilterTarget t;
        t.rect = NRECT(0, 0, 333, 290);
        if (c.mask) {
            t.mask = &mask;
            t.offsetX = 3;
            t.offsetY = 9;
        }
        for (const testing_util::TKernelRun& run : testing_util::kKernelRuns) {
            testing_util::ApplyKernelRun(run);
            uint64_t hash = 0;
            if (c.bits == 32) {
                CImageTile32 g;
                testing_util::PaintBlurGrid(&g, uint32_t(c.strength + c.cx));
                ASSERT_TRUE(RadialBlurTiles32(t, &g, c.strength, c.cx, c.cy));
                hash = testing_util::GridHash(g);
            } else {
                CImageTile8 g;
                testing_util::PaintBlurGrid(&g, uint32_t(c.strength + c.cx));
                ASSERT_TRUE(RadialBlurTiles8(t, &g, c.strength, c.cx, c.cy));
                hash = testing_util::GridHash(g);
            }
            EXPECT_EQ(hash, c.hash) << c.bits << " bits, strength " << c.strength << " at " << c.cx << ","
                                    << c.cy << ", simd " << run.simd << ", threads " << run.threads;
        }
    }
    testing_util::EndKernelRuns();
}

// Blurred in place, a tall image (rows of tiles written while later rows are still being blurred)
// comes out as the kernel makes it from a copy, at each margin of tiles the strength reaches.
TEST(RadialBlur, InPlaceGivesWhatTheKernelGivesFromACopy) {
    CImageTile8 tall;
    tall.Resize(150, 1000);
    uint32_t state = 4;
    for (int32_t y = 0; y < 1000; ++y)
        for (int32_t x = 0; x < 150; ++x)
            if ((y / 128) % 3 != 1) tall.SetPixel(x, y, uint8_t(testing_util::PaintValue(&state) | 1));
    for (const double strength : {40.0, 200.0, 300.0}) {
        CImageTile8 fromCopy, inPlace;
        fromCopy.Resize(150, 1000);
        inPlace.Copy(tall);
        ASSERT_TRUE(RadialBlurKernel8(Whole(tall), tall, &fromCopy, strength, 75, 20));
        ASSERT_TRUE(RadialBlurTiles8(Whole(tall), &inPlace, strength, 75, 20));
        EXPECT_EQ(testing_util::GridHash(inPlace), testing_util::GridHash(fromCopy)) << "strength " << strength;
    }
}

}  // namespace
}  // namespace tavu
