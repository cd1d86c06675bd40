// Colour reduction by median cut: the palette of a few worked pictures and the mapping of pixels.
#include "filters/median_cut.h"

#include <gtest/gtest.h>

#include <set>

#include "filters/color_reduction.h"
#include "filters/parallel_bands.h"
#include "image/pixel_value.h"
#include "image/simd_level.h"
#include "image/tile_blit.h"

namespace tavu {
namespace {

// Pixels take the colours in turn, row after row, so listing a colour twice doubles its share: 100
// pixels over six entries give 17 to each of the first four and 16 to the last two. The list must
// not be empty, since its size is the divisor.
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
    // At 7 bits a channel value of 255 falls in cell 255 >> 1 = 127, whose lower corner is 127 x 2
    // = 254, so white comes back as FE in each channel with alpha FF.
    EXPECT_EQ(palette.colours[0], 0xFFFEFEFEu);
    for (int32_t i = 0; i < 63; ++i) EXPECT_EQ(indices.pixels[i], 0);
    // One row taller than the picture, which is enough for Reduce to refuse.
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
    // Only FF changes, to FE; the other channel values are even and so already are lower corners
    // of their cells.
    EXPECT_EQ(got, (std::set<uint32_t>{0xFF000000u, 0xFF102030u, 0xFF804020u, 0xFFFE00FEu, 0xFF00FE00u}));
    // An active box is a leaf, so the palette is compared with the number of active boxes and not
    // with boxCount.
    int32_t active = 0;
    for (int32_t i = 0; i < cut.boxCount; ++i) active += cut.boxes[size_t(i)].active;
    EXPECT_EQ(uint32_t(active), palette.count);
    for (int32_t i = 0; i < 400; ++i)
        EXPECT_EQ(palette.colours[indices.pixels[i]] & 0xFEFEFEFEu, colours[size_t(i) % 5] & 0xFEFEFEFEu);
}

// The counts put the median between the two groups: 0A has 34 pixels, 14 has 17, C8 has 33 and D2
// has 16. Along red the running count is 34, then 51, which reaches half of 100 at the last dark
// slab, leaving 51 dark pixels and 49 light ones.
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
        // A fixed seed and wrapping 32-bit arithmetic give the same noise on each run; the shift
        // takes the upper 24 bits as the colour.
        seed = seed * 22695477u + 1;
        image.pixels[i] = 0xFF000000u | (seed >> 8);
    }
    TPalette256 palette;
    CMediunCut cut;
    // 24 is below the 32 candidates a grid cell can list, so each cell lists the whole palette and
    // the grid search cannot miss the nearest colour. With more than 32 colours the distances
    // below could differ.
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
    // The thread count outlasts the calls above, so the 4 must not stay set for later tests.
    SetFilterThreadCount(0);
    for (int32_t i = 0; i < 300 * 200; ++i) {
        // Equally near colours may differ in index, never in distance.
        ASSERT_EQ(ColorDistanceSq(image.pixels[i], palette.colours[byGrid.pixels[i]]),
                  ColorDistanceSq(image.pixels[i], palette.colours[full.pixels[i]]));
        // Here the index itself must agree, because ties are settled by candidate order and not by
        // which thread comes first.
        ASSERT_EQ(byGrid.pixels[i], threaded.pixels[i]);
    }
}

// The one-pass box answers equal the separate passes they replace, on boxes of a sparse histogram.
TEST(MedianCut, OnePassBoxScansEqualTheSeparatePasses) {
    CColorSpace space(32, 32, 32);
    uint32_t seed = 7;
    // At most 3000 of the 32768 cells are filled, so boxes often have empty borders to shrink, and
    // some are wholly empty. Weights run from 1 to 16, and repeated hits on a cell add up.
    for (int32_t i = 0; i < 3000; ++i) {
        seed = seed * 22695477u + 1;
        space.counters[(seed >> 8) % space.counters.size()] += int32_t(seed >> 28) + 1;
    }
    for (int32_t i = 0; i < 200; ++i) {
        TColorBox box;
        for (int a = 0; a < 3; ++a) {
            seed = seed * 22695477u + 1;
            // The top five bits give an origin of 0 to 31, and the size is then limited to what is
            // left of the axis: origin 30 allows a size of 1 or 2. A box thus never leaves the
            // histogram.
            box.origin[a] = int32_t(seed >> 27);
            box.size[a] = 1 + int32_t((seed >> 8) % uint32_t(32 - box.origin[a]));
        }
        TColorBox separate = box, together = box;
        space.ShrinkBox(&separate);
        space.CountBox(&separate);
        space.ShrinkAndCount(&together);
        ASSERT_EQ(separate.pixels, together.pixels);
        for (int a = 0; a < 3; ++a) {
            ASSERT_EQ(separate.origin[a], together.origin[a]);
            ASSERT_EQ(separate.size[a], together.size[a]);
        }
        // An empty box has no median to find, so only its shrunken bounds and zero count are
        // compared.
        if (!separate.pixels) continue;
        const int32_t axis = space.ChooseAxis(separate);
        const int32_t split = space.FindSplit(&separate, axis);
        int32_t chosen = -1;
        EXPECT_EQ(space.ChooseSplit(&together, &chosen), split);
        EXPECT_EQ(chosen, axis);
        EXPECT_EQ(together.pixels, separate.pixels);
    }
}

// The grid's reduction equals the rule on the grid's picture: the picture (absent tiles black)
// reduced as a whole, its colours written into the present tiles with their alpha kept.
TEST(MedianCut, GridReductionEqualsThePictureRouteAtAnyThreadCount) {
    CImageTile32 source;
    source.Resize(400, 300);  // edge tiles are partly outside
    uint32_t seed = 11;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x) {
            if (x >= 128 && x < 256 && y < 128) continue;  // one absent tile
            seed = seed * 22695477u + 1;
            // Rows 0 to 200 are a smooth ramp and the rows below are noise, so the cut meets both
            // dense and scattered colours. Both leave the top byte clear for the alpha added next.
            uint32_t c = y > 200 ? (seed >> 8) : uint32_t(x * 255 / 400) << 16 | uint32_t(y * 255 / 300) << 8 | 0x40u;
            // Alpha runs through 0 to 255 along the diagonals, so the comparison also covers fully
            // transparent pixels, whose colour must be replaced too.
            c |= uint32_t((x + y) & 255) << 24;
            source.SetPixel(x, y, c);
        }
    CImage32 picture;
    picture.Resize(400, 300);
    // The absent tile becomes zeros here, and those black pixels count in the histogram, so they
    // influence the expected palette.
    CopyTilesToImage32(&picture, 0, 0, &source);
    CImage8 indices;
    indices.Resize(400, 300);
    TPalette256 palette;
    CMediunCut cut;
    cut.SetTarget(40, 7);
    SetSimdLevelForTesting(TSimdLevel::Scalar);
    ASSERT_TRUE(cut.Reduce(picture, &indices, &palette, true, nullptr));
    // Each SIMD level gets two runs, an even one with 1 thread and an odd one with 4; run 5 is
    // level 2 with 4 threads. All are held to the one scalar result above.
    for (int32_t run = 0; run < 2 * SupportedSimdLevelCount(); ++run) {
        const int32_t threads = run % 2 ? 4 : 1;
        CImageTile32 grid;
        grid.Copy(source);
        SetSimdLevelForTesting(TSimdLevel(run / 2));
        SetFilterThreadCount(threads);
        ASSERT_TRUE(ReduceColorsTiles32(&grid, 40, nullptr));
        SetFilterThreadCount(0);
        SetSimdLevelForTesting(DetectSimdLevel());
        EXPECT_EQ(grid.GetTile(1, 0), nullptr);
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 400; ++x) {
                const uint32_t was = source.GetPixel(x, y);
                const uint32_t want = source.GetTile(x / 128, y / 128)
                                          ? (was & 0xFF000000u) |
                                                (palette.colours[indices.GetPixel(x, y)] & 0x00FFFFFFu)
                                          : 0u;
                ASSERT_EQ(grid.GetPixel(x, y), want) << x << "," << y << " threads " << threads;
            }
    }
}

TEST(CopyTilesToImage, CopiesTheOverlapWithAbsentTilesAsZero) {
    CImageTile32 grid;
    grid.Resize(300, 200);
    grid.SetPixel(0, 0, 0xFF112233u);
    grid.SetPixel(299, 199, 0xFF445566u);
    CImage32 small;
    small.Resize(100, 100);
    // Filling with white first shows that the copy writes zeros where the grid has nothing, rather
    // than skipping those pixels.
    small.Fill(0xFFFFFFFFu);
    ASSERT_TRUE(CopyTilesToImage32(&small, 0, 0, &grid));
    EXPECT_EQ(small.GetPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(small.GetPixel(50, 50), 0u);
    // The image now covers the grid from column 250 and row 150, so the grid's last pixel (299,
    // 199) lands at (49, 49).
    ASSERT_TRUE(CopyTilesToImage32(&small, -250, -150, &grid));
    EXPECT_EQ(small.GetPixel(49, 49), 0xFF445566u);
    // At offset 100 the grid starts just past the image's last column, 99, so nothing overlaps and
    // the result is false.
    EXPECT_FALSE(CopyTilesToImage32(&small, 100, 0, &grid));
}

}  // namespace
}  // namespace tavu
