/*
 * Checks the 1-bit image through small images whose bytes can be worked out by hand. The tests set
 * pixels through the methods and then look at the raw bytes, or the other way round, which pins
 * down bit order, row stride and padding. Widths such as 5, 9 and 10 leave padding bits at the row
 * ends.
 */
#include "image/image1.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(Image1, BitLayoutLeastSignificantFirst) {
    CImage1 img;
    ASSERT_TRUE(img.Resize(9, 3));
    EXPECT_EQ(img.stride, 2);
    img.Fill(0);
    img.SetPixel(8, 0, 1);
    EXPECT_EQ(img.pixels[1], 0x01);
    img.SetPixel(3, 2, 3);  // bit 0 of the value counts
    // Row 2 starts at byte 2 * 2 = 4, and pixel 3 is bit 3, so the byte is 0x08.
    EXPECT_EQ(img.pixels[4], 0x08);
    img.SetPixel(3, 2, 2);
    EXPECT_EQ(img.pixels[4], 0x00);
    int32_t bit = -1;
    // Row 1 starts at byte 2 and pixel 8 lies one byte further on.
    EXPECT_EQ(img.GetBitPtr(8, 1, &bit), img.pixels + 3);
    EXPECT_EQ(bit, 0);
    EXPECT_EQ(img.GetBitPtr(5, 2, &bit), img.pixels + 4);
    EXPECT_EQ(bit, 5);
    EXPECT_EQ(img.GetBytePtr(9, 0), nullptr);
    EXPECT_EQ(img.GetRow(3), nullptr);
    EXPECT_EQ(img.GetRow(-1), nullptr);
    EXPECT_EQ(img.GetRow(2), img.pixels + 4);
}

TEST(Image1, OutsideReadsZeroAndWritesNothing) {
    CImage1 img;
    img.Resize(8, 2);
    img.Fill(1);
    EXPECT_EQ(img.GetPixel(-1, 0), 0);
    EXPECT_EQ(img.GetByte(0, 2), 0);
    img.SetPixel(8, 0, 0);
    img.SetPixel(0, -1, 0);
    img.SetByte(-8, 0, 0);
    EXPECT_TRUE(img.IsFilledWith(1));
    img.SetByte(5, 1, 0xA5);  // the byte holding pixel 5, that is byte 0 of the row
    EXPECT_EQ(img.GetByte(0, 1), 0xA5);
    EXPECT_EQ(img.GetPixel(5, 1), 1);
    // 0xA5 is 10100101 in binary: bit 5 is set and bit 6 clear.
    EXPECT_EQ(img.GetPixel(6, 1), 0);
}

TEST(Image1, WrappedReads) {
    CImage1 img;
    img.Resize(5, 3);
    img.Fill(0);
    img.SetPixel(4, 0, 1);
    img.SetPixel(0, 2, 1);
    EXPECT_EQ(img.GetPixelWrap(-1, 0), 1);  // pixel (4, 0)
    EXPECT_EQ(img.GetPixelWrap(-5, 2), 1);  // pixel (0, 2)
    EXPECT_EQ(img.GetPixelWrap(5, -1), 1);  // pixel (0, 2)
    EXPECT_EQ(img.GetPixelWrap(9, 3), 1);   // pixel (4, 0)
    EXPECT_EQ(img.GetPixelWrap(1, 0), 0);
}

TEST(Image1, UniformityCountsPaddingBits) {
    CImage1 img;
    img.Resize(5, 2);  // three padding bits per row
    img.Fill(1);
    EXPECT_EQ(img.pixels[0], 0xFF);  // padding set too
    EXPECT_TRUE(img.IsFilledWith(1));
    img.Fill(0);
    EXPECT_TRUE(img.IsEmpty());
    img.pixels[1] = 0x80;  // a padding bit of row 1
    EXPECT_FALSE(img.IsEmpty());
    EXPECT_FALSE(img.IsFilledWith(0));
    uint8_t v = 9;
    EXPECT_FALSE(img.IsUniform(&v));
    // The value of pixel (0, 0) is stored even though the answer is false.
    EXPECT_EQ(v, 0);
    img.Fill(1);
    EXPECT_TRUE(img.IsUniform(&v));
    EXPECT_EQ(v, 1);
}

TEST(Image1, SetPixelIfCovered) {
    CImage1 img;
    img.Resize(4, 1);
    img.Fill(0);
    img.SetPixelIfCovered(0, 0, 1, 127);
    img.SetPixelIfCovered(1, 0, 1, 128);
    // Pixel 4 is outside, but its bit would be a padding bit of byte 0; without the bounds test
    // the byte would read 0x12.
    img.SetPixelIfCovered(4, 0, 1, 255);
    EXPECT_EQ(img.pixels[0], 0x02);
}

TEST(Image1, Coverage2x2CountsTheBlock) {
    CImage1 img;
    img.Resize(10, 3);
    for (int n = 0; n <= 4; ++n) {
        img.Fill(0);
        // The order puts the first two pixels on a diagonal, so n = 2 takes one from each row.
        const int pos[4][2] = {{2, 1}, {3, 2}, {3, 1}, {2, 2}};
        for (int i = 0; i < n; ++i) img.SetPixel(pos[i][0], pos[i][1], 1);
        img.SetPixel(4, 1, 1);  // neighbours outside the block do not count
        img.SetPixel(1, 2, 1);
        const int want[] = {0, 64, 128, 192, 255};
        EXPECT_EQ(img.GetCoverage2x2(2, 1), want[n]) << n;
        EXPECT_EQ(img.GetCoverage2x2Fast(2, 1), want[n]) << n;
    }
    img.Fill(1);
    EXPECT_EQ(img.GetCoverage2x2(0, 0), 255);
    // The last row reads the row below as 0: two set pixels.
    EXPECT_EQ(img.GetCoverage2x2(4, 2), 128);
    // Row -1 reads as 0, and row 0 supplies the two set pixels.
    EXPECT_EQ(img.GetCoverage2x2(0, -1), 128);
}
