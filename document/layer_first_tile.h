// Where a layer's content begins, for dialogs that place a centre point on visible content.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaLayer;

// The centre of the first present tile of the layer's grid, in row order; (0, 0) when the grid has
// no tile, for vector layers and for a null layer.
void GetLayerFirstTileCentre(const CMangaLayer* layer, int32_t* x, int32_t* y);

}  // namespace tavu
