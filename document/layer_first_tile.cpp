/*
 * Scans the one tile grid that the layer's kind selects and stops at its first tile, giving a
 * point in the grid's own pixels, with no layer offset added.
 */
#include "document/layer_first_tile.h"

#include "document/manga_layer.h"

namespace tavu {

namespace {

// Leaves *x and *y untouched when the grid has no tile, so the caller must set them first.
template <class TGrid>
bool FirstTileCentre(const TGrid& grid, int32_t* x, int32_t* y) {
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c)
            if (grid.GetTile(c, r)) {
                *x = c * TGrid::kTileSize + TGrid::kTileSize / 2;
                *y = r * TGrid::kTileSize + TGrid::kTileSize / 2;
                return true;
            }
    return false;
}

}  // namespace

void GetLayerFirstTileCentre(const CMangaLayer* layer, int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
    if (!layer) return;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            FirstTileCentre(layer->tiles32, x, y);
            break;
        case CMangaLayer::kKind8:
            FirstTileCentre(layer->tiles8, x, y);
            break;
        case CMangaLayer::kKind1:
            FirstTileCentre(layer->tiles1, x, y);
            break;
        // No grid is scanned for other kinds, so the zeros stand.
        default:
            break;
    }
}

}  // namespace tavu
