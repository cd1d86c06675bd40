// Floating-point images: the exposure mapping and its statistics, the nearest-neighbour scaling of
// the preview, and reads outside the picture.
#include "image/image_f4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/image32.h"

namespace tavu {
namespace {

void Set(CImageF4& image, int32_t x, int32_t y, float r, float g, float b) {
    TPixelF4* p = image.GetPixelPtr(x, y);
    p->red = r;
    p->green = g;
    p->blue = b;
}

TEST(ImageF4, ExposureMapsEachChannelAgainstTheBrightestMean) {
    CImageF4 image;
    ASSERT_TRUE(image.Resize(2, 1));
    Set(image, 0, 0, 4, 4, 4);  // the brightest mean: M = 4
    Set(image, 1, 0, 2, 0, 8);  // mean 10 / 3
    double max = 0, mean = 0;
    image.GetStatistics(&max, &mean);
    EXPECT_DOUBLE_EQ(max, 4.0);
    EXPECT_NEAR(mean, (4.0 + 10.0 / 3) / 2, 1e-12);
    // 255 (1 - exp(-exposure c / sqrt(M))) truncated: exposure 1 maps sqrt(M) = 2 to 161; 0 stays 0.
    CImage32 out(2, 1);
    image.ToImage32(out, 1.0, nullptr);
    EXPECT_EQ(out.GetPixel(0, 0), 0xFFDCDCDCu);  // 220
    EXPECT_EQ(out.GetPixel(1, 0), 0xFFA100FAu);  // 161, 0, 250
    image.ToImage32(out, 200.0, nullptr);
    EXPECT_EQ(out.GetPixel(1, 0), 0xFFFF00FFu);
    // An all-black picture maps to opaque black.
    Set(image, 0, 0, 0, 0, 0);
    Set(image, 1, 0, 0, 0, 0);
    image.ToImage32(out, 30.0, nullptr);
    EXPECT_EQ(out.GetPixel(0, 0), 0xFF000000u);
}

TEST(ImageF4, ScalingTakesTheNearestSourcePixel) {
    CImageF4 source;
    ASSERT_TRUE(source.Resize(4, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) Set(source, x, y, float(10 * y + x), 0, 0);
    CImageF4 half;
    ASSERT_TRUE(half.Resize(2, 1));
    ASSERT_TRUE(half.ScaleFrom(source));
    EXPECT_FLOAT_EQ(half.GetPixel(0, 0).red, 0.f);
    EXPECT_FLOAT_EQ(half.GetPixel(1, 0).red, 2.f);
    CImageF4 twice;
    ASSERT_TRUE(twice.Resize(8, 4));
    ASSERT_TRUE(twice.ScaleFrom(source));
    EXPECT_FLOAT_EQ(twice.GetPixel(7, 3).red, 13.f);
    EXPECT_FLOAT_EQ(twice.GetPixel(2, 1).red, 1.f);
    // Outside: all zero, no address.
    EXPECT_FLOAT_EQ(source.GetPixel(4, 0).red, 0.f);
    EXPECT_EQ(source.PixelAddress(-1, 0), 0u);
    EXPECT_EQ(source.GetPixelPtr(0, 2), nullptr);
}

}  // namespace
}  // namespace tavu
