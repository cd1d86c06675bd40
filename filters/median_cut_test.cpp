// Colour reduction by median cut: the palette of a few worked pictures and the mapping of pixels.
#include "filters/median_cut.h"

#include <gtest/gtest.h>

#include <set>

#include "filters/parallel_bands.h"
#include "image/pixel_value.h"
#include "image/tile_blit.h"

namespace tavu {
namespace {

CImage32 Picture(int32_t w, int32_t h, const std::vector<uint32_t>& colours) {
    CImage32 image;
    image.Resize(w, h);
    for (int32_t i = 0; i < w * h; ++i) image.pixels[i] = colours[size_t(i) % colours.size()];
    return image;
}

TEST(MedianCut, OneColourGivesItsCellsLowerCorner) {
    const CImage32 image = Picture(9, 7, {0xFFFFFFFFu});
    CImage8 indices;
    indices.Resize(9, 7);
    TPalette256 palette;
    CMediunCut cut;
    cut.SetTarget(256, 7);
    ASSERT_TRUE(cut.Reduce(image, &indices, &palette, true, nullptr));
    ASSERT_EQ(palette.count, 1u);
    EXPECT_EQ(palette.colours[0], 0xFFFEFEFEu);
    for (int32_t i = 0; i < 63; ++i) EXPECT_EQ(indices.pixels[i], 0);
    CImage8 wrong;
    wrong.Resize(9, 8);
    EXPECT_FALSE(cut.Reduce(image, &wrong, &palette, true, nullptr));
}

TEST(MedianCut, FewerCellsThanColoursGiveOneColourEach) {
    const std::vector<uint32_t> colours = {0xFF000000u, 0xFF102030u, 0xFF804020u, 0xFFFF00FEu, 0xFF00FF00u};
    const CImage32 image = Picture(20, 20, colours);
    CImage8 indices;
    indices.Resize(20, 20);
    TPalette256 palette;
    CMediunCut cut;
    cut.SetTarget(16, 7);
    cut.Reduce(image, &indices, &palette, true, nullptr);
    EXPECT_EQ(palette.count, 5u);
    std::set<uint32_t> got(palette.colours, palette.colours + palette.count);
    EXPECT_EQ(got, (std::set<uint32_t>{0xFF000000u, 0xFF102030u, 0xFF804020u, 0xFFFE00FEu, 0xFF00FE00u}));
    int32_t active = 0;
    for (int32_t i = 0; i < cut.boxCount; ++i) active += cut.boxes[size_t(i)].active;
    EXPECT_EQ(uint32_t(active), palette.count);
    for (int32_t i = 0; i < 400; ++i)
        EXPECT_EQ(palette.colours[indices.pixels[i]] & 0xFEFEFEFEu, colours[size_t(i) % 5] & 0xFEFEFEFEu);
}

TEST(MedianCut, TwoColoursTakeTheMostFrequentCellOfEachHalf) {
    // Dark reds, mostly (10, 0, 0); light reds, mostly (200, 0, 0): one cut along red.
    const CImage32 image =
        Picture(10, 10, {0xFF0A0000u, 0xFF0A0000u, 0xFF140000u, 0xFFC80000u, 0xFFC80000u, 0xFFD20000u});
    TPalette256 palette;
    CMediunCut cut;
    cut.SetTarget(2, 7);
    cut.BuildPalette(image, &palette);
    ASSERT_EQ(palette.count, 2u);
    EXPECT_EQ(std::set<uint32_t>(palette.colours, palette.colours + 2), (std::set<uint32_t>{0xFF0A0000u, 0xFFC80000u}));
}

TEST(MedianCut, GridMappingMatchesTheFullSearchForSmallPalettesAtAnyThreadCount) {
    CImage32 image;
    image.Resize(300, 200);
    uint32_t seed = 3;
    for (int32_t i = 0; i < 300 * 200; ++i) {
        seed = seed * 22695477u + 1;
        image.pixels[i] = 0xFF000000u | (seed >> 8);
    }
    TPalette256 palette;
    CMediunCut cut;
    cut.SetTarget(24, 7);
    cut.BuildPalette(image, &palette);
    EXPECT_EQ(palette.count, 24u);
    CImage8 byGrid, full, threaded;
    byGrid.Resize(300, 200);
    full.Resize(300, 200);
    threaded.Resize(300, 200);
    SetFilterThreadCount(1);
    MapColorsByGrid(image, &byGrid, palette, nullptr);
    MapColorsExhaustive(image, &full, palette, nullptr);
    SetFilterThreadCount(4);
    MapColorsByGrid(image, &threaded, palette, nullptr);
    SetFilterThreadCount(0);
    for (int32_t i = 0; i < 300 * 200; ++i) {
        // Equally near colours may differ in index, never in distance.
        ASSERT_EQ(ColorDistanceSq(image.pixels[i], palette.colours[byGrid.pixels[i]]),
                  ColorDistanceSq(image.pixels[i], palette.colours[full.pixels[i]]));
        ASSERT_EQ(byGrid.pixels[i], threaded.pixels[i]);
    }
}

TEST(CopyTilesToImage, CopiesTheOverlapWithAbsentTilesAsZero) {
    CImageTile32 grid;
    grid.Resize(300, 200);
    grid.SetPixel(0, 0, 0xFF112233u);
    grid.SetPixel(299, 199, 0xFF445566u);
    CImage32 small;
    small.Resize(100, 100);
    small.Fill(0xFFFFFFFFu);
    ASSERT_TRUE(CopyTilesToImage32(&small, 0, 0, &grid));
    EXPECT_EQ(small.GetPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(small.GetPixel(50, 50), 0u);
    ASSERT_TRUE(CopyTilesToImage32(&small, -250, -150, &grid));
    EXPECT_EQ(small.GetPixel(49, 49), 0xFF445566u);
    EXPECT_FALSE(CopyTilesToImage32(&small, 100, 0, &grid));
}

}  // namespace
}  // namespace tavu
