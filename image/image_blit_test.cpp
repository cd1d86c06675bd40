/*
 * Checks the clipped blits at each depth against a slow pixel-by-pixel model, then a few results
 * worked out by hand. The table test runs the same moves on 32-bit, 8-bit and 1-bit images,
 * comparing both the return value and every destination pixel. The later tests cover whole-image
 * copies, the passing of the info record to the kernel, and the conversion from 1-bit to 8-bit.
 */
#include "image/image_blit.h"

#include <gtest/gtest.h>

#include "image/image32.h"
#include "image/pixel_test_util.h"

using namespace tavu;
using tavu::testing_util::PixelRandom;

namespace {

// One move: destination corner, source corner and size, with the return value it must give. In {5,
// 3, 6, 4, 4, 4} only source pixel (6, 4) lands, on the destination's last pixel (5, 3).
struct BltCase {
    int32_t dx, dy, sx, sy, w, h;
    bool hits;
};

// Source 7 x 5, destination 6 x 4: moves that land inside, overhang each edge, start outside the
// source, or miss altogether.
const BltCase kBltCases[] = {
    {0, 0, 0, 0, 7, 5, true},   {1, 2, 0, 0, 7, 5, true},  {-10, 0, 0, 0, 7, 5, false},
    {-3, -1, 0, 0, 7, 5, true}, {2, 1, 3, 2, 2, 2, true},  {0, 0, -2, -1, 5, 4, true},
    {5, 3, 6, 4, 4, 4, true},   {6, 0, 0, 0, 7, 5, false}, {0, 4, 0, 0, 7, 5, false},
    {0, 0, 7, 0, 3, 3, false},  {3, 0, 1, 1, 0, 2, false}, {-1, -1, 2, 2, 100, 100, true},
};

// Expected result of a plain copy: every destination pixel whose source position lies inside
// both the source and the requested rectangle takes the source pixel.
template <class TGet>
void ExpectCopied(const BltCase& c, int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TGet got,
                  TGet before, TGet src) {
    // Walks the destination rather than the source, so pixels the blit should have left alone are
    // checked as well.
    for (int32_t y = 0; y < dstH; ++y)
        for (int32_t x = 0; x < dstW; ++x) {
            // Maps a destination pixel back to its source. With dx -3 and dy -1, destination (0,
            // 0) comes from source (3, 1).
            const int32_t sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
            // Both limits matter: in the case {2, 1, 3, 2, 2, 2}, destination (4, 1) maps to
            // source (5, 2), which is in the image but past the requested columns 3 and 4, so it
            // must keep its old value.
            const bool inside = sx >= 0 && sy >= 0 && sx < srcW && sy < srcH && sx >= c.sx && sy >= c.sy &&
                                sx < c.sx + c.w && sy < c.sy + c.h;
            if (inside)
                ASSERT_EQ(got(x, y), src(sx, sy)) << x << "," << y;
            else
                ASSERT_EQ(got(x, y), before(x, y)) << x << "," << y;
        }
}

}  // namespace

TEST(ImageBlit, CopyRectClipsBothImagesAtEveryDepth) {
    PixelRandom rnd(7);
    for (const BltCase& c : kBltCases) {
        SCOPED_TRACE(::testing::Message()
                     << c.dx << " " << c.dy << " " << c.sx << " " << c.sy << " " << c.w << " " << c.h);
        CImage32 s32(7, 5), d32(6, 4);
        CImage8 s8(7, 5), d8(6, 4);
        CImage1 s1, d1;
        s1.Resize(7, 5);
        d1.Resize(6, 4);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                s32.SetPixel(x, y, rnd.Pixel());
                s8.SetPixel(x, y, rnd.Byte());
                s1.SetPixel(x, y, rnd.Byte() & 1);
            }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                d32.SetPixel(x, y, rnd.Pixel());
                d8.SetPixel(x, y, rnd.Byte());
                d1.SetPixel(x, y, rnd.Byte() & 1);
            }
        // Taken before the blits, as the reference for untouched pixels; this relies on the image
        // copies being deep.
        const CImage32 b32(d32);
        const CImage8 b8(d8);
        const CImage1 b1(d1);

        EXPECT_EQ(d32.CopyRectFrom(c.dx, c.dy, s32, c.sx, c.sy, c.w, c.h), c.hits);
        EXPECT_EQ(d8.BltRect(TBltInfo8(), c.dx, c.dy, s8, c.sx, c.sy, c.w, c.h), c.hits);
        EXPECT_EQ(d1.BltRect(TBltInfo8(), c.dx, c.dy, s1, c.sx, c.sy, c.w, c.h), c.hits);
        // ExpectCopied takes its three getters as one template type. Building them all through one
        // outer lambda gives them the same closure type, whereas three separately written lambdas
        // would not compile.
        auto g32 = [&](const CImage32& im) {
            return [&im](int x, int y) { return uint32_t(im.GetPixel(x, y)); };
        };
        auto g8 = [&](const CImage8& im) {
            return [&im](int x, int y) { return uint32_t(im.GetPixel(x, y)); };
        };
        auto g1 = [&](const CImage1& im) {
            return [&im](int x, int y) { return uint32_t(im.GetPixel(x, y)); };
        };
        ExpectCopied(c, 7, 5, 6, 4, g32(d32), g32(b32), g32(s32));
        ExpectCopied(c, 7, 5, 6, 4, g8(d8), g8(b8), g8(s8));
        ExpectCopied(c, 7, 5, 6, 4, g1(d1), g1(b1), g1(s1));
    }
}

TEST(ImageBlit, WholeImageCopiesAndRecords) {
    CImage32 src(20, 3), dst(8, 3);
    // Each pixel carries its own column number, so a copied pixel tells which source column it
    // came from.
    for (int x = 0; x < 20; ++x) src.SetPixel(x, 1, 0xFF000000u | uint32_t(x));
    dst.Fill(0);
    // A negative destination x skips the source's first columns.
    EXPECT_TRUE(dst.CopyFrom(-10, 0, src));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.GetPixel(x, 1), 0xFF000000u | uint32_t(x + 10));
    // Column 8 is the first one beyond the 8 pixel wide destination, so nothing is left to copy.
    EXPECT_FALSE(dst.CopyFrom(8, 0, src));

    // The record reaches the kernel: mode 4 at opacity 0 leaves the destination as it was.
    TBltInfo32 info;
    info.mode = 4;
    info.opacity = 0;
    const CImage32 before(dst);
    // True although no pixel changes, because the rectangles do overlap.
    EXPECT_TRUE(dst.BltImage(info, 0, 0, src));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.GetPixel(x, 1), before.GetPixel(x, 1));

    // 1-bit copies land on bit positions, not bytes.
    CImage1 bits, wide;
    bits.Resize(10, 1);
    bits.Fill(0);
    bits.SetPixel(0, 0, 1);
    // Bits 0 and 9 lie in different bytes, and a shift by 5 moves them to 5 and 14, off their old
    // places within the byte.
    bits.SetPixel(9, 0, 1);
    wide.Resize(24, 1);
    wide.Fill(0);
    EXPECT_TRUE(wide.CopyFrom(5, 0, bits));
    for (int x = 0; x < 24; ++x) EXPECT_EQ(wide.GetPixel(x, 0), (x == 5 || x == 14) ? 1 : 0) << x;
}

TEST(ImageBlit, OneBitIntoEightBitWritesFullValuesOnlyInCopyMode) {
    CImage1 bits;
    bits.Resize(4, 2);
    bits.Fill(0);
    bits.SetPixel(1, 0, 1);
    bits.SetPixel(3, 1, 1);
    CImage8 mask(5, 3);
    mask.Fill(9);
    EXPECT_TRUE(BltImage1ToImage8(TBltInfo8(), &mask, 1, 1, bits));
    // The 4 x 2 source at (1, 1) covers columns 1 to 4 of rows 1 and 2. Clear bits overwrite the 9
    // with 0 there, while row 0 and column 0 keep it.
    const uint8_t expected[3][5] = {{9, 9, 9, 9, 9}, {9, 0, 255, 0, 0}, {9, 0, 0, 0, 255}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(mask.GetPixel(x, y), expected[y][x]) << x << "," << y;

    TBltInfo8 other;
    other.mode = 4;
    mask.Fill(9);
    // The mode does not affect the result: clipping succeeds, the kernel runs and writes nothing.
    EXPECT_TRUE(BltImage1ToImage8(other, &mask, 0, 0, bits));
    EXPECT_TRUE(mask.IsFilledWith(9));
    EXPECT_FALSE(BltRect1ToImage8(TBltInfo8(), &mask, 0, 3, bits, 0, 0, 4, 2));
}
