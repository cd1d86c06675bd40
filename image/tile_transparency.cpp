/*
 * Scans the grid tile by tile, stopping at the first pixel that shows through.
 */
#include "image/tile_transparency.h"

#include <algorithm>

namespace tavu {

bool HasTransparentPixel(const CImageTile32& tiles) {
    for (int32_t row = 0; row < tiles.tilesDown; ++row) {
        for (int32_t column = 0; column < tiles.tilesAcross; ++column) {
            const CImage32* tile = tiles.GetTile(column, row);
            // Edge tiles are cut to the image: at width 200, column 1 checks 72 pixels, not 128.
            const int32_t w = std::min<int32_t>(128, int32_t(tiles.width) - column * 128);
            const int32_t h = std::min<int32_t>(128, int32_t(tiles.height) - row * 128);
            if (!tile) return true;
            for (int32_t y = 0; y < h; ++y) {
                const uint32_t* p = CImageTile32::TileRow(tile, y);
                // Alpha is the top byte, so one unsigned compare tests it.
                for (int32_t x = 0; x < w; ++x)
                    if (p[x] < 0xff000000u) return true;
            }
        }
    }
    return false;
}

}  // namespace tavu
