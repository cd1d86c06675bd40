// Histogram pictures: bar heights against the largest bin, the shaded range and the RGB overlay.
#include "filters/histogram_draw.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

// Height of the bar in column x: the run of non-background pixels up from the bottom.
int32_t BarAt(const CImage32& image, int32_t x, uint32_t background) {
    int32_t h = 0;
    for (int32_t y = image.height - 1; y >= 0 && image.GetPixel(x, y) != background; --y) ++h;
    return h;
}

TEST(HistogramDraw, BarsScaleToTheLargestBinTimesTheFactor) {
    std::vector<uint32_t> bins(256, 0);
    bins[10] = 100;
    bins[200] = 50;
    CImage32 image;
    ASSERT_TRUE(image.Resize(256, 70));
    DrawHistogram(bins, &image, 1.0, 0xFFA0A0A0u, 0, 255);
    EXPECT_EQ(BarAt(image, 10, 0xFFFFFFFFu), 70);
    EXPECT_EQ(BarAt(image, 200, 0xFFFFFFFFu), 35);
    EXPECT_EQ(BarAt(image, 100, 0xFFFFFFFFu), 0);
    EXPECT_EQ(image.GetPixel(10, 69), 0xFFA0A0A0u);
    // Factor 2: the largest bin reaches half way.
    DrawHistogram(bins, &image, 2.0, 0xFFA0A0A0u, 0, 255);
    EXPECT_EQ(BarAt(image, 10, 0xFFFFFFFFu), 35);
    // Outside low..high the columns are shaded.
    DrawHistogram(bins, &image, 1.0, 0xFFA0A0A0u, 20, 180);
    EXPECT_NE(image.GetPixel(100, 0), image.GetPixel(5, 0));
    EXPECT_EQ(image.GetPixel(100, 0), 0xFFFFFFFFu);
    // No counts, or missing bins: white only.
    DrawHistogram({}, &image, 1.0, 0xFFA0A0A0u, 0, 255);
    EXPECT_EQ(BarAt(image, 10, 0xFFFFFFFFu), 0);
}

TEST(HistogramDraw, TheThreeChannelsShareOneScaleOnDarkGrey) {
    std::vector<uint32_t> red(256, 0), green(256, 0), blue(256, 0);
    red[0] = 40;
    green[128] = 20;
    blue[255] = 10;
    CImage32 image;
    ASSERT_TRUE(image.Resize(256, 40));
    DrawHistogramRGB(red, green, blue, &image, 1.0, 0, 255);
    EXPECT_EQ(image.GetPixel(50, 0), 0xFF404040u);
    EXPECT_EQ(BarAt(image, 0, 0xFF404040u), 40);
    EXPECT_EQ(BarAt(image, 128, 0xFF404040u), 20);
    EXPECT_EQ(BarAt(image, 255, 0xFF404040u), 10);
    const uint32_t r = image.GetPixel(0, 39), g = image.GetPixel(128, 39), b = image.GetPixel(255, 39);
    EXPECT_GT((r >> 16) & 255, r & 255);
    EXPECT_GT((g >> 8) & 255, (g >> 16) & 255);
    EXPECT_GT(b & 255, (b >> 8) & 255);
}

}  // namespace
}  // namespace tavu
