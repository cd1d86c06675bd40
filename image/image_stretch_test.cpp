#include <gtest/gtest.h>

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/pixel_test_util.h"

using namespace tavu;
using tavu::testing_util::PixelRandom;

TEST(ImageStretch, DoublingRepeatsEachPixelAsABlock) {
    CImage32 src(2, 2), dst(4, 4);
    const uint32_t p[4] = {0xFF112233u, 0x80445566u, 0x00778899u, 0xFFAABBCCu};
    for (int i = 0; i < 4; ++i) src.SetPixel(i & 1, i >> 1, p[i]);
    dst.Fill(0);
    EXPECT_TRUE(dst.StretchCopy(src));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.GetPixel(x, y), p[(y / 2) * 2 + x / 2]) << x << "," << y;
}

TEST(ImageStretch, FilterFlagShiftsSamplesByAFraction) {
    // Two pixels onto six: the step trunc(65536 / 3) puts the fourth sample at 65535, just short
    // of the second source pixel; the filter's 1/128-pixel shift carries it over, across and down.
    CImage32 src(2, 2), dst(6, 6);
    src.SetPixel(0, 0, 0xFF000000u);
    src.SetPixel(1, 0, 0xFF0000FFu);
    src.SetPixel(0, 1, 0xFF00FF00u);
    src.SetPixel(1, 1, 0xFFFF0000u);
    for (uint8_t filter : {0, 1}) {
        TBltInfo32 info;
        info.filter = filter;
        dst.Fill(0);
        EXPECT_TRUE(dst.StretchBltImage(info, 0, 0, 6, 6, src));
        const int split = filter ? 3 : 4;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(dst.GetPixel(x, y), src.GetPixel(x >= split, y >= split))
                    << int(filter) << ":" << x << "," << y;
    }
}

TEST(ImageStretch, ClippedRectanglesStayInsideBothImages) {
    // Overhanging and offset rectangles at many scales: every write lands inside the destination
    // and every read inside the source (the sanitizers watch both), and a rectangle wholly outside
    // answers false.
    PixelRandom rnd(11);
    CImage32 src(13, 9), dst(17, 11);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) src.SetPixel(x, y, rnd.Pixel());
    for (int i = 0; i < 400; ++i) {
        TBltInfo32 info;
        info.filter = uint8_t(i & 1);
        info.mode = (i & 2) ? 0 : 4;
        const int dx = rnd.Int(-20, 20), dy = rnd.Int(-15, 15), dw = rnd.Int(1, 40), dh = rnd.Int(1, 30);
        const int sx = rnd.Int(-5, 12), sy = rnd.Int(-5, 8), sw = rnd.Int(1, 20), sh = rnd.Int(1, 14);
        dst.StretchBltRect(info, dx, dy, dw, dh, src, sx, sy, sw, sh);
    }
    EXPECT_FALSE(dst.StretchBltRect(TBltInfo32(), 17, 0, 5, 5, src, 0, 0, 13, 9));
    EXPECT_FALSE(dst.StretchBltRect(TBltInfo32(), 0, -5, 5, 5, src, 0, 0, 13, 9));
}

TEST(ImageStretch, StepTooSmallForSixteenBitsNeverReadsPastTheRow) {
    // 1 source pixel over 100000 destination pixels: the 16.16 step truncates to 0. Entering 99300
    // pixels in, the samples sit at 0.993 of the pixel; the filter's shift carries them past the
    // row's end, and those columns must be left out rather than read beyond the source.
    CImage32 src(1, 1), dst(8, 1);
    src.SetPixel(0, 0, 0xFF123456u);
    for (uint8_t filter : {0, 1}) {
        TBltInfo32 info;
        info.filter = filter;
        dst.Fill(0);
        EXPECT_TRUE(dst.StretchBltRect(info, -99300, 0, 100000, 1, src, 0, 0, 1, 1));
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.GetPixel(x, 0), filter ? 0u : 0xFF123456u) << x;
    }
}
