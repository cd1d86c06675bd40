/*
 * Exercises the size record and the block ownership that the plain images share, partly on a bare
 * CImageBase and partly through 1-bit, 8-bit and 32-bit images. The cases follow an image's life:
 * sizing, clipping, resizing, failed allocation, release and copying. The failure case depends on
 * requests too large for the allocator to meet, so it needs no simulated shortage.
 */
#include "image/image_base.h"

#include <gtest/gtest.h>

#include <climits>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"

using namespace tavu;

TEST(ImageBase, SizeRecord) {
    // Nine pixels at 0.125 bytes take 1.125 bytes, so the stride rounds up to 2. The last case has
    // only its width at zero, yet every checked field must be 0.
    struct Case {
        int w, h;
        double bpp;
        int stride, pow2, mask;
    } cases[] = {{13, 13, 4, 52, 0, 12}, {16, 16, 1, 16, 1, 15}, {16, 8, 4, 64, 0, 0}, {9, 3, 0.125, 2, 0, 0},
                 {8, 8, 0.125, 1, 1, 7}, {1, 1, 4, 4, 1, 0},     {0, 5, 4, 0, 0, 0}};
    for (auto c : cases) {
        CImageBase b;
        b.SetSize(c.w, c.h, c.bpp);
        EXPECT_EQ(b.stride, c.stride) << c.w << "x" << c.h;
        EXPECT_EQ(b.squarePow2, c.pow2) << c.w << "x" << c.h;
        EXPECT_EQ(b.wrapMask, c.mask) << c.w << "x" << c.h;
    }
}

TEST(ImageBase, RectIntersects) {
    CImage8 img(10, 6);
    EXPECT_FALSE(img.RectIntersects(-5, 0, 5, 6));  // wholly left
    // Rows run from 0 to 5, so a rectangle starting at row 6 only touches the edge and does not
    // count.
    EXPECT_FALSE(img.RectIntersects(0, 6, 3, 3));
    // From -5 with side 6 the rectangle ends before 1, leaving just pixel (0, 0) in common.
    EXPECT_TRUE(img.RectIntersects(-5, -5, 6, 6));
    EXPECT_TRUE(img.RectIntersects(9, 5, 100, 100));
    EXPECT_EQ(img.width, 10);
}

TEST(ImageBase, ResizeClampsAndKeepsPixelsOfTheSameSize) {
    CImage32 img(3, 3);
    img.Fill(0x12345678);
    uint32_t* before = img.pixels;
    EXPECT_TRUE(img.Resize(3, 3));
    // Callers may hold the pixel pointer across a Resize to the same size, so the block itself
    // must stay, not only its contents.
    EXPECT_EQ(img.pixels, before);
    EXPECT_TRUE(img.IsFilledWith(0x12345678));
    for (int w : {0, -3}) {
        CImage8 g;
        EXPECT_TRUE(g.Resize(w, 5));
        EXPECT_EQ(g.width, 1);
        EXPECT_EQ(g.height, 5);
    }
    CImage1 one;
    EXPECT_EQ(one.width, 1);
    EXPECT_EQ(one.height, 1);
    EXPECT_NE(one.pixels, nullptr);
}

// A block that cannot be obtained leaves an empty image: no size without pixels, every pixel
// operation harmless, and a later Resize starts afresh.
TEST(ImageBase, FailedAllocationLeavesAnEmptyImage) {
    auto expectEmpty = [](const CImageBase& b, const void* pixels, const char* what) {
        EXPECT_EQ(pixels, nullptr) << what;
        EXPECT_EQ(b.width, 0) << what;
        EXPECT_EQ(b.height, 0) << what;
        EXPECT_EQ(b.stride, 0) << what;
        EXPECT_EQ(b.BlockBytes(), 0) << what;
    };
    CImage32 wide;
    EXPECT_FALSE(wide.Resize(INT_MAX, 2));  // a row too long for a 32-bit stride
    expectEmpty(wide, wide.pixels, "32-bit wide");
    // Here the row is 536870911 * 4 = 2147483644 bytes and still fits the stride, so it is the
    // request for the whole block, about 4.6e18 bytes, that has to fail.
    CImage32 huge(INT_MAX / 4, INT_MAX);
    expectEmpty(huge, huge.pixels, "32-bit huge");
    EXPECT_EQ(huge.GetPixel(0, 0), 0u);
    EXPECT_EQ(huge.GetPixelWrap(5, 7), 0u);
    huge.SetPixel(0, 0, 1);
    huge.Fill(7);
    EXPECT_FALSE(huge.FillCheckerRect(0, 0, 4, 4, 1, 2, 2, 0, 0));
    EXPECT_FALSE(huge.PixelOp(1, 0xff000000));
    EXPECT_FALSE(huge.IsFilledWith(0));

    CImage8 g;
    EXPECT_FALSE(g.Resize(INT_MAX, INT_MAX));
    expectEmpty(g, g.pixels, "8-bit");
    EXPECT_FALSE(g.Fill(3));
    EXPECT_FALSE(g.LogicOp(3, 0));
    EXPECT_EQ(g.GetPixelWrap(-1, -1), 0);

    CImage1 b;
    EXPECT_FALSE(b.Resize(INT_MAX, INT_MAX));
    expectEmpty(b, b.pixels, "1-bit");
    EXPECT_FALSE(b.Fill(1));
    EXPECT_EQ(b.GetPixel(0, 0), 0);

    // Copying from or into a failed image answers false.
    CImage8 target(2, 2);
    EXPECT_FALSE(target.Copy(g));
    EXPECT_TRUE(g.Copy(target));  // and a later copy recovers

    EXPECT_TRUE(wide.Resize(4, 4));
    EXPECT_EQ(wide.width, 4);
    EXPECT_NE(wide.pixels, nullptr);
}

TEST(ImageBase, FreeKeepsTheSizeAndResizeAllocatesAgain) {
    CImage32 img(5, 4);
    // After Free the size alone no longer proves that pixels exist; code must test the pointer
    // too.
    img.Free();
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 4);
    // A second Free must do no harm, as the pointer is already null.
    img.Free();
    EXPECT_TRUE(img.Resize(5, 4));  // the same size after Free still needs a block
    EXPECT_NE(img.pixels, nullptr);
}

TEST(ImageBase, CopiesAreDeep) {
    CImage32 a(3, 2);
    a.Fill(0xff102030);
    CImage32 b(a);
    b.SetPixel(0, 0, 0);
    EXPECT_EQ(a.GetPixel(0, 0), 0xff102030u);
    CImage32 c(7, 7);
    // The target starts with another size, so assignment has to resize it as well as copy the
    // pixels.
    EXPECT_TRUE(c = a);
    EXPECT_EQ(c.width, 3);
    EXPECT_TRUE(c.IsFilledWith(0xff102030));
    EXPECT_TRUE(c.Copy(c));

    CImage1 m;
    // Nine bits do not fit in one byte, so pixel 8 shows whether a copy also carries the partly
    // used last byte of a row.
    m.Resize(9, 2);
    m.Fill(0);
    m.SetPixel(8, 1, 1);
    CImage1 n(m);
    EXPECT_EQ(n.GetPixel(8, 1), 1);
    n.SetPixel(8, 1, 0);
    EXPECT_EQ(m.GetPixel(8, 1), 1);
}
