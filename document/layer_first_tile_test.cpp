/*
 * Takes one layer through changes of kind and grid content, each step relying on the tiles set
 * before it.
 */
#include "document/layer_first_tile.h"

#include <gtest/gtest.h>

#include "document/manga_layer.h"

namespace tavu {
namespace {

TEST(LayerFirstTile, CentreOfTheFirstTileOfTheLayersGrid) {
    CMangaLayer layer;
    int32_t x = -1, y = -1;
    layer.tiles32.Resize(1000, 1000);
    GetLayerFirstTileCentre(&layer, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Column 5, row 7: written first, yet the tile in row 1 is found, as the scan goes by rows.
    layer.tiles32.SetPixel(700, 900, 0xFF000000u);
    layer.tiles32.SetPixel(300, 130, 0xFF000000u);  // column 2, row 1
    GetLayerFirstTileCentre(&layer, &x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 192);

    layer.kind = 1;  // 8 bits: its own grid is empty
    GetLayerFirstTileCentre(&layer, &x, &y);
    EXPECT_EQ(x, 0);
    layer.tiles1.Resize(500, 500);
    layer.tiles1.SetPixel(400, 10, 1);
    layer.kind = 0;
    GetLayerFirstTileCentre(&layer, &x, &y);
    EXPECT_EQ(x, 3 * 128 + 64);
    EXPECT_EQ(y, 64);
    // The 32-bit and 1-bit grids both hold tiles by now, but this kind selects neither.
    layer.kind = 3;
    GetLayerFirstTileCentre(&layer, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace tavu
