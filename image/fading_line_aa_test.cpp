#include "image/fading_line_aa.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/plot_pixel.h"

using namespace tavu;

namespace {

struct Plot {
    int x, y, opacity;
};

// The image a list of plots gives on a white page, plotted in order.
CImage32 Expected(int w, int h, const std::vector<Plot>& plots, uint32_t colour) {
    CImage32 img(w, h);
    img.Fill(0xFFFFFFFFu);
    for (const Plot& p : plots) PlotPixelOnTransparent32(&img, p.x, p.y, colour, uint8_t(p.opacity));
    return img;
}

void ExpectSame(const CImage32& got, const CImage32& want) {
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            EXPECT_EQ(got.GetPixel(x, y), want.GetPixel(x, y)) << x << "," << y;
}

}  // namespace

TEST(FadingLineAA32, OpacityRunsFromEndToEnd) {
    const uint32_t colour = 0xFF203040u;
    // Four columns from 0 to 255: 16.16 steps of 255/4 give 0, 63, 127, 191, 255; the row below
    // gets fraction 0 of each.
    const std::vector<Plot> plots = {{0, 1, 0}, {0, 2, 0},   {1, 1, 63}, {1, 2, 0},   {2, 1, 127},
                                     {2, 2, 0}, {3, 1, 191}, {3, 2, 0},  {4, 1, 255}, {4, 2, 0}};
    CImage32 img(6, 4);
    img.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(DrawFadingLineAA32(&img, 0, 1, 0, 4, 1, 255, colour));
    ExpectSame(img, Expected(6, 4, plots, colour));

    // Drawn from the other end, the clip swaps the ends and the opacities with them.
    CImage32 back(6, 4);
    back.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(DrawFadingLineAA32(&back, 4, 1, 255, 0, 1, 0, colour));
    ExpectSame(back, img);
}

TEST(FadingLineAA32, SteepLinesSplitAcrossColumns) {
    const uint32_t colour = 0xFF000000u;
    // y-major from (1, 0) to (2, 4): x advances a quarter column per row.
    const std::vector<Plot> plots = {{1, 0, 200}, {2, 0, 0},  {1, 1, 149}, {2, 1, 50},  {1, 2, 99},
                                     {2, 2, 100}, {1, 3, 49}, {2, 3, 150}, {2, 4, 200}, {3, 4, 0}};
    CImage32 img(5, 6);
    img.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(DrawFadingLineAA32(&img, 1, 0, 200, 2.9, 4.5, 200, colour));
    ExpectSame(img, Expected(5, 6, plots, colour));
}

TEST(FadingLineAA32, WholePixelEndsDecideTheDirection) {
    // The clip finds x the major axis (3.9 across, 3.2 down), but on whole pixels both spans are 3
    // and y leads, running upward: the walk must still cover the pixels between the ends.
    CImage32 img(5, 5);
    img.Fill(0);
    EXPECT_TRUE(DrawFadingLineAA32(&img, 0, 3.2, 255, 3.9, 0, 255, 0xFF000000u));
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(img.GetPixel(i, 3 - i), 0xFF000000u) << i;
    EXPECT_EQ(img.GetPixel(0, 4), 0u);
    EXPECT_EQ(img.GetPixel(1, 4), 0u);

    EXPECT_FALSE(DrawFadingLineAA32(&img, -4, -1, 255, -1, -3, 255, 0xFF000000u));
}
