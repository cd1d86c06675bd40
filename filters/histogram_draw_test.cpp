// Histogram pictures: bar heights against the largest bin, the shaded range and the RGB overlay.
#include "filters/histogram_draw.h"

#include <gtest/gtest.h>

#include "image/histogram_count.h"

namespace tavu {
namespace {

// Height of the bar in column x: the run of non-background pixels up from the bottom.
int32_t BarAt(const CImage32& image, int32_t x, uint32_t background) {
    int32_t h = 0;
    for (int32_t y = image.height - 1; y >= 0 && image.GetPixel(x, y) != background; --y) ++h;
    return h;
}

TEST(HistogramDraw, BarsScaleToTheLargestBinAndEveryColumnShowsOnePixel) {
    std::vector<uint32_t> bins(256, 0);
    bins[10] = 100;
    bins[200] = 50;
    CImage32 image;
    ASSERT_TRUE(image.Resize(256, 70));
    DrawHistogram(bins, &image, 1.0, 0xFF000000u, 0, 255);
    // trunc(count / largest x 70) pixels above the bottom row, the bottom row included.
    EXPECT_EQ(BarAt(image, 10, 0xFFFFFFFFu), 70);
    EXPECT_EQ(BarAt(image, 200, 0xFFFFFFFFu), 36);
    EXPECT_EQ(BarAt(image, 100, 0xFFFFFFFFu), 1);
    DrawHistogram(bins, &image, 0.5, 0xFF000000u, 0, 255);
    EXPECT_EQ(BarAt(image, 10, 0xFFFFFFFFu), 36);
    // Input range 100 .. 201: the columns of the bins outside are shaded grey over white.
    DrawHistogram(bins, &image, 1.0, 0xFF000000u, 100, 201);
    EXPECT_EQ(image.GetPixel(150, 0), 0xFFFFFFFFu);
    EXPECT_NE(image.GetPixel(99, 0), 0xFFFFFFFFu);
    EXPECT_NE(image.GetPixel(202, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(99, 0), image.GetPixel(202, 0));
    // An empty histogram: the background only.
    DrawHistogram(std::vector<uint32_t>(256, 0), &image, 1.0, 0xFF000000u, 0, 255);
    EXPECT_EQ(BarAt(image, 10, 0xFFFFFFFFu), 0);
}

TEST(HistogramDraw, TheThreeChannelsAddOnDarkGreyOnOneScale) {
    std::vector<uint32_t> red(256, 0), green(256, 0), blue(256, 0);
    red[0] = 40;
    green[0] = 40;
    blue[255] = 10;
    CImage32 image;
    ASSERT_TRUE(image.Resize(256, 40));
    DrawHistogramRGB(red, green, blue, &image, 1.0, 0, 255);
    EXPECT_EQ(image.GetPixel(50, 39), 0xFF404040u);
    EXPECT_EQ(BarAt(image, 0, 0xFF404040u), 40);
    EXPECT_EQ(BarAt(image, 255, 0xFF404040u), 10);
    // Red and green overlap into yellow; blue alone stays blue.
    const uint32_t rg = image.GetPixel(0, 39), b = image.GetPixel(255, 39);
    EXPECT_GT((rg >> 16) & 255, 0xC0u);
    EXPECT_GT((rg >> 8) & 255, 0xC0u);
    EXPECT_EQ(rg & 255, 0x40u);
    EXPECT_GT(b & 255, 0xC0u);
    EXPECT_EQ((b >> 16) & 255, 0x40u);
}

TEST(HistogramCount, OnlyPixelsWithAlphaCountAndGreyCountsEveryPixel) {
    CImage32 image;
    ASSERT_TRUE(image.Resize(2, 1));
    image.SetPixel(0, 0, 0x000A0A0Au);  // alpha 0: nothing
    image.SetPixel(1, 0, 0x010A0A0Au);  // alpha 1: three counts in bin 10
    std::vector<uint32_t> all(256, 0), r(256, 0), g(256, 0), b(256, 0);
    HistogramRGBCombined(all.data(), image);
    HistogramRGB(r.data(), g.data(), b.data(), image);
    EXPECT_EQ(all[10], 3u);
    EXPECT_EQ(r[10] + g[10] + b[10], 3u);
    CImage8 grey;
    ASSERT_TRUE(grey.Resize(3, 2));
    grey.Fill(0);
    grey.SetPixel(1, 1, 7);
    std::vector<uint32_t> bins(256, 0);
    Histogram8(bins.data(), grey);
    EXPECT_EQ(bins[0], 5u);
    EXPECT_EQ(bins[7], 1u);
}

}  // namespace
}  // namespace tavu
