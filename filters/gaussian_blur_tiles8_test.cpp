/*
 * Checks the blur on small grids whose results can be worked out by hand: one lit pixel, a uniform
 * area, and an edge just outside the selected part of a mask.
 */
#include "filters/gaussian_blur_tiles8.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavu;

namespace {

TEST(GaussianBlurTiles8, SpreadsAPixelByTheIntegerKernel) {
    CImageTile8 g;
    g.Resize(100, 100);
    g.SetPixel(50, 50, 255);
    TFilterTarget t;
    t.rect = NRECT(0, 0, 100, 100);
    ASSERT_TRUE(GaussianBlurTiles8(t, g, &g, 1.0));
    // Weights 64, 38, 8, 0 (sigma 1, half-width 3): the row pass gives 255 * 64 / 156 = 104 at the
    // centre, the column pass 104 * 64 / 156 = 42.
    EXPECT_EQ(g.GetPixel(50, 50), 42);
    // Row pass 255 * 38 / 156 = 62, then column pass 62 * 64 / 156 = 25.
    EXPECT_EQ(g.GetPixel(51, 50), 255 * 38 / 156 * 64 / 156);
    // At distance 3 the weight is trunc(64 exp(-4.5)) = 0.
    EXPECT_EQ(g.GetPixel(53, 50), 0);
    // Here the column pass does the spreading: 104 * 38 / 156 is 25 too.
    EXPECT_EQ(g.GetPixel(50, 51), g.GetPixel(51, 50));
}

TEST(GaussianBlurTiles8, UniformAreaStaysAndMaskKeepsUnselectedPixels) {
    CImageTile8 g;
    g.Resize(200, 100);
    g.Fill(200);
    TFilterTarget t;
    t.rect = NRECT(0, 0, 200, 100);
    CImageTile8 out;
    out.Resize(200, 100);
    ASSERT_TRUE(GaussianBlurTiles8(t, g, &out, 3.0));
    EXPECT_EQ(out.GetPixel(0, 0), 200);  // taps outside the rectangle are left out, not read as 0
    EXPECT_EQ(out.GetPixel(100, 50), 200);

    CImageTile8 src;
    src.Resize(100, 100);
    for (int32_t x = 50; x < 100; ++x)
        for (int32_t y = 0; y < 100; ++y) src.SetPixel(x, y, 255);
    CImageTile8 mask;
    mask.Resize(100, 100);
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < 100; ++y) mask.SetPixel(x, y, 255);
    t.rect = NRECT(0, 0, 100, 100);
    t.mask = &mask;
    // Needs no size of its own: with a mask the blur copies a whole grid into it.
    CImageTile8 dst;
    ASSERT_TRUE(GaussianBlurTiles8(t, src, &dst, 4.0));
    EXPECT_EQ(dst.GetPixel(60, 50), 255);  // unselected: kept
    EXPECT_EQ(dst.GetPixel(45, 50), 0);
}

}  // namespace
