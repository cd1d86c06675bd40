/*
 * Checks the mipmap over plain images against small results worked out by hand: level sizes,
 * truncated 8-bit means and alpha-weighted 32-bit means. Level 0 is set first, then the levels are
 * resized, and only then rebuilt.
 */
#include "image/mipmap.h"

#include <gtest/gtest.h>

#include "image/pixel_average.h"

namespace tavu {
namespace {

TEST(Mipmap, LevelsStartAtOnePixelAndFollowLevelZero) {
    CMipmap<CImage8, 7, TBpp8> tip;
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(tip.levels[i]->width * tip.levels[i]->height, 1);
    EXPECT_FALSE(tip.RebuildLevels());
    EXPECT_TRUE(tip.ResizeLevels());

    CImage32 texture(100, 37);
    CMipmap<CImage32, 8, TBpp32> mip;
    mip.SetLevel0(&texture);
    ASSERT_TRUE(mip.ResizeLevels());
    // Each extent is halved with truncation but never below 1: 37 gives 18, 9, 4, 2, 1, and 37 >>
    // 6 = 0 is raised to 1.
    const int widths[] = {50, 25, 12, 6, 3, 1, 1, 1};
    const int heights[] = {18, 9, 4, 2, 1, 1, 1, 1};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(mip.levels[i]->width, widths[i - 1]);
        EXPECT_EQ(mip.levels[i]->height, heights[i - 1]);
        EXPECT_TRUE(mip.levels[i]->IsFilledWith(0));
    }
}

TEST(Mipmap, ReductionDropsTheOddColumnAndRow) {
    CImage8 src(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) src.SetPixel(x, y, uint8_t(10 * x + y + 1));
    CImage8 dst(3, 3);
    // A non-zero fill shows that the step overwrites even pixels without a source block.
    dst.Fill(77);
    CMipmap<CImage8, 7, TBpp8>::ReduceLevel(&dst, &src);
    // 26 / 4 truncates to 6, and 114 / 4 below to 28.
    EXPECT_EQ(dst.GetPixel(0, 0), (1 + 11 + 2 + 12) / 4);
    EXPECT_EQ(dst.GetPixel(1, 1), (23 + 33 + 24 + 34) / 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dst.GetPixel(2, i), 0);  // from the dropped fifth column and row
        EXPECT_EQ(dst.GetPixel(i, 2), 0);
    }
    CMipmap<CImage8, 7, TBpp8>::ReduceLevel(nullptr, &src);
}

TEST(Mipmap, ThirtyTwoBitLevelsUseAlphaWeightedMeans) {
    CImage32 texture(4, 4);
    texture.Fill(0);
    texture.SetPixel(0, 0, 0xFFFF0000u);
    texture.SetPixel(1, 0, 0x0000FF00u);  // transparent: no colour
    texture.SetPixel(3, 3, 0x80204060u);
    CMipmap<CImage32, 8, TBpp32> mip;
    mip.SetLevel0(&texture);
    mip.ResizeLevels();
    ASSERT_TRUE(mip.RebuildLevels());
    // Alpha is 255 / 4 = 63 (0x3F), while red stays 255 because the transparent neighbours have no
    // weight.
    EXPECT_EQ(mip.levels[1]->GetPixel(0, 0), 0x3FFF0000u);
    EXPECT_EQ(mip.levels[1]->GetPixel(1, 1), 0x20204060u);
    const uint32_t block[4] = {0x3FFF0000u, 0, 0, 0x20204060u};
    EXPECT_EQ(mip.levels[2]->GetPixel(0, 0), AveragePixels2x2Alpha(block, 2));
    EXPECT_EQ(mip.levels[3]->GetPixel(0, 0), 0u);  // 1 x 1 level from a 1 x 1 level: no 2 x 2 block
}

}  // namespace
}  // namespace tavu
