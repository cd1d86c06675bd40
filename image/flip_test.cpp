/*
 * Checks the mirror functions for tile grids and plain images. The grid check is one template run
 * for three pixel depths: it compares mirrored pixels with a flattened snapshot, then mirrors
 * again and expects the snapshot back. The image test covers clipping and the result for a
 * rectangle that misses the image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/image_flip.h"
#include "image/tile_flip.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FillSparseRandom;
using testing_util::FlattenGrid;

// Takes the functions as arguments because their names differ by depth; values are widened to 32
// bits for comparison.
template <class TGrid>
void CheckGridFlips(bool (*flipH)(TGrid*, TProgressCallback), bool (*flipV)(TGrid*, TProgressCallback)) {
    TGrid grid;
    grid.Resize(300, 170);  // edge tiles reach past the image
    FillSparseRandom(&grid, 21);
    const std::vector<uint32_t> before = FlattenGrid(grid);

    ASSERT_TRUE(flipH(&grid, nullptr));
    // Samples a subset of the pixels; the full comparison comes after the second mirror.
    for (int32_t y = 0; y < 170; y += 7)
        for (int32_t x = 0; x < 300; x += 3)
            ASSERT_EQ(uint32_t(grid.GetPixel(299 - x, y)), before[size_t(y) * 300 + x]);
    ASSERT_TRUE(flipH(&grid, nullptr));
    EXPECT_EQ(FlattenGrid(grid), before);

    ASSERT_TRUE(flipV(&grid, nullptr));
    for (int32_t y = 0; y < 170; y += 5)
        for (int32_t x = 0; x < 300; x += 3)
            ASSERT_EQ(uint32_t(grid.GetPixel(x, 169 - y)), before[size_t(y) * 300 + x]);
    ASSERT_TRUE(flipV(&grid, nullptr));
    EXPECT_EQ(FlattenGrid(grid), before);

    // A mirror creates no tile for zeros: an all-zero grid keeps none.
    TGrid empty;
    empty.Resize(300, 170);
    // Allocates a tile that holds zeros, which the mirror must drop rather than carry over.
    empty.GetOrCreateTile(1, 1);
    ASSERT_TRUE(flipH(&empty, nullptr));
    EXPECT_EQ(empty.CountTiles(), 0);
}

TEST(TileFlip, MirrorsAndTwiceIsTheIdentityAtEveryDepth) {
    CheckGridFlips<CImageTile32>(FlipTilesHorizontal32, FlipTilesVertical32);
    CheckGridFlips<CImageTile8>(FlipTilesHorizontal8, FlipTilesVertical8);
    CheckGridFlips<CImageTile1>(FlipTilesHorizontal1, FlipTilesVertical1);
}

TEST(ImageFlip, MirrorsTheClippedRectangleOnly) {
    CImage8 image(4, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) image.SetPixel(x, y, uint8_t(10 * y + x));
    ASSERT_TRUE(FlipImageHorizontal8(&image, 1, 0, 10, 2, nullptr));  // clipped to columns 1..3
    EXPECT_EQ(image.GetPixel(0, 0), 0);
    // Columns 1 to 3 swap as x to 4 - x, so column 1 receives 3 and column 0 stays.
    EXPECT_EQ(image.GetPixel(1, 0), 3);
    EXPECT_EQ(image.GetPixel(3, 1), 11);
    EXPECT_EQ(image.GetPixel(1, 2), 21);  // row 2 outside the rectangle

    CImage32 picture(2, 3);
    // Rows hold 1, 2 and 3, so the outer rows must trade places.
    for (int32_t y = 0; y < 3; ++y) picture.SetPixel(0, y, uint32_t(y + 1));
    ASSERT_TRUE(FlipImageVertical32(&picture, nullptr));
    EXPECT_EQ(picture.GetPixel(0, 0), 3u);
    EXPECT_EQ(picture.GetPixel(0, 2), 1u);
    EXPECT_FALSE(FlipImageVertical32(&picture, 5, 5, 2, 2, nullptr));
}

}  // namespace
}  // namespace tavu
