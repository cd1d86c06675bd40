/*
 * Takes one grid from empty to opaque to a single translucent pixel.
 */
#include "image/tile_transparency.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

TEST(TileTransparency, MissingTilesAndAnyAlphaBelowOpaqueCount) {
    CImageTile32 tiles;
    tiles.Resize(200, 130);
    EXPECT_TRUE(HasTransparentPixel(tiles));
    tiles.Fill(0xff102030u);
    EXPECT_FALSE(HasTransparentPixel(tiles));
    // The last pixel of the partial corner tile, at alpha 254.
    tiles.SetPixel(199, 129, 0xfe000000u);
    EXPECT_TRUE(HasTransparentPixel(tiles));
}

}  // namespace
}  // namespace tavu
