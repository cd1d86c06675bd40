#include "image/rotated_image8.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tavu {
namespace {

CImage8 Ramp(int32_t w, int32_t h) {
    CImage8 image(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) image.SetPixel(x, y, uint8_t(x * 16 + y));
    return image;
}

TEST(RotatedImage8, BilinearSampleIsExactAtPixelsAndZeroOutside) {
    const CImage8 image = Ramp(8, 8);
    EXPECT_EQ(SampleBilinear8(image, 3 << 16, 5 << 16), image.GetPixel(3, 5));
    // Halfway between two pixels: close to their mean.
    const int32_t mid = SampleBilinear8(image, (3 << 16) + 0x8000, 5 << 16);
    EXPECT_NEAR(mid, (image.GetPixel(3, 5) + image.GetPixel(4, 5)) / 2, 1);
    EXPECT_EQ(SampleBilinear8(image, -(20 << 16), 0), 0);
    EXPECT_EQ(SampleBilinear8(image, 100 << 16, 100 << 16), 0);
}

TEST(RotatedImage8, UnturnedUnscaledCopiesAndATurnMovesPixels) {
    const CImage8 source = Ramp(9, 9);
    CImage8 copy(9, 9);
    copy.Fill(0);
    DrawRotatedImage8Centred(&copy, source, 0.0, 1.0, false, 4, 4);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x) ASSERT_EQ(copy.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
    // Doubled: the destination's centre shows the source's centre, its neighbour half a pixel on.
    CImage8 big(18, 18);
    big.Fill(7);
    DrawRotatedImage8Centred(&big, source, 0.0, 2.0, false, 4, 4);
    EXPECT_EQ(big.GetPixel(9, 9), source.GetPixel(4, 4));
    EXPECT_EQ(big.GetPixel(0, 0), source.GetPixel(0, 0));
    // A quarter turn: what lay right of the centre now lies below it (or above it, by the sign).
    CImage8 marker(9, 9);
    marker.Fill(0);
    marker.SetPixel(7, 4, 200);
    CImage8 turned(9, 9);
    turned.Fill(0);
    DrawRotatedImage8Centred(&turned, marker, std::numbers::pi / 2, 1.0, false, 4, 4);
    EXPECT_EQ(turned.GetPixel(4, 1) + turned.GetPixel(4, 7), 200);
    // Nothing for a scale of 0 or a rectangle outside.
    CImage8 keep(4, 4);
    keep.Fill(9);
    DrawRotatedImage8Centred(&keep, source, 0.0, 0.0, true, 4, 4);
    DrawRotatedImage8(&keep, source, 0.0, 1.0, true, nullptr, NRECT(10, 10, 5, 5), 4, 4);
    EXPECT_TRUE(keep.IsFilledWith(9));
}

}  // namespace
}  // namespace tavu
