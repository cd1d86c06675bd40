/*
 * Checks the quarter and half turns of the 32-bit, 8-bit and 1-bit images. One test compares small
 * images with tables written by hand, which fixes the direction of each turn; the other relies on
 * turns cancelling out, which covers more sizes and depths.
 */
#include <gtest/gtest.h>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/pixel_test_util.h"
#include "image/progress_test_util.h"

using namespace tavu;
using tavu::testing_util::PixelRandom;
using tavu::testing_util::ProgressRecorder;
using tavu::testing_util::SamePixels;
using tavu::testing_util::ScopedProgressClock;

TEST(PlainTurns, QuarterTurnClockwise) {
    // 3 x 2:  a b c      becomes 2 x 3:  d a
    //         d e f                      e b
    //                                    f c
    CImage32 img(3, 2);
    const uint32_t v[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) img.SetPixel(i % 3, i / 3, v[i]);
    ScopedProgressClock clock;
    ProgressRecorder rec;
    EXPECT_TRUE(img.Rotate90CW(&ProgressRecorder::Callback));
    // Asserted before pixels are read, because the loops below assume the swapped size.
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 3);
    const uint32_t expected[3][2] = {{4, 1}, {5, 2}, {6, 3}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(img.GetPixel(x, y), expected[y][x]);
    // One report for each row of the turned image: three, not the two rows it had before.
    EXPECT_EQ(rec.reports.size(), 3u);

    CImage8 g(3, 2);
    for (int i = 0; i < 6; ++i) g.SetPixel(i % 3, i / 3, uint8_t(v[i]));
    EXPECT_TRUE(g.RotateLeft(nullptr));
    // Turning left brings the former right column, 3 and 6, to the top row.
    const uint8_t left[3][2] = {{3, 6}, {2, 5}, {1, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(g.GetPixel(x, y), left[y][x]);
}

TEST(PlainTurns, FourQuarterTurnsAreTheIdentity) {
    PixelRandom rnd(21);
    // A width of 13 does not fill whole bytes of 1-bit pixels, 1 x 9 is a single column, and 16 x
    // 16 keeps its size when turned.
    for (auto [w, h] : {std::pair{13, 5}, std::pair{1, 9}, std::pair{16, 16}}) {
        CImage32 c32(w, h);
        CImage8 c8(w, h);
        CImage1 c1;
        c1.Resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                c32.SetPixel(x, y, rnd.Pixel());
                c8.SetPixel(x, y, rnd.Byte());
                c1.SetPixel(x, y, rnd.Byte() & 1);
            }
        // The turns work in place, so copies are turned and the originals stay for comparison.
        CImage32 r32(c32), l32(c32), h32(c32);
        CImage8 r8(c8), l8(c8), h8(c8);
        CImage1 r1(c1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(r32.Rotate90CW(nullptr));
            EXPECT_TRUE(l32.RotateLeft(nullptr));
            EXPECT_TRUE(r8.RotateRight(nullptr));
            EXPECT_TRUE(l8.RotateLeft(nullptr));
            EXPECT_TRUE(r1.RotateRight(nullptr));
            if (k == 1) {
                // Two quarter turns make a half turn.
                EXPECT_TRUE(h32.Rotate180(nullptr));
                EXPECT_TRUE(h8.Rotate180(nullptr));
                EXPECT_TRUE(SamePixels(r32, h32));
                // Compared with left turns here and right turns above, since both directions must
                // meet at the half turn.
                EXPECT_TRUE(SamePixels(l8, h8));
            }
        }
        EXPECT_TRUE(SamePixels(r32, c32)) << w << "x" << h;
        EXPECT_TRUE(SamePixels(l32, c32));
        EXPECT_TRUE(SamePixels(r8, c8));
        EXPECT_TRUE(SamePixels(l8, c8));
        // After four turns the 1-bit image has been through both shapes twice and must equal its
        // start.
        EXPECT_TRUE(SamePixels(r1, c1));
    }
}
