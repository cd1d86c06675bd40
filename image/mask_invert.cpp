/*
 * Walks the grid tile by tile, creating absent tiles too, since their implied 0 must become 255.
 */
#include "image/mask_invert.h"

namespace tavu {

bool InvertMaskTiles(CImageTile8* grid) {
    if (!grid) return false;
    for (int32_t p = 0; p < grid->tilesDown; ++p)
        for (int32_t q = 0; q < grid->tilesAcross; ++q) {
            CImage8* tile = grid->GetOrCreateTile(q, p);
            if (!tile) return false;
            tile->LogicOp(3, 0);
        }
    return true;
}

}  // namespace tavu
