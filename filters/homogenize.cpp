/*
 * Builds a table that keeps 0 and sends 1 to 255 to the value, then applies it.
 */
#include "filters/homogenize.h"

#include "filters/lut_tiles.h"

namespace tavu {

void HomogenizeTiles8(const TFilterTarget& target, CImageTile8* grid, uint8_t value) {
    uint8_t table[256];
    table[0] = 0;
    for (int32_t i = 1; i < 256; ++i) table[i] = value;
    ApplyLutTiles8(target, grid, table);
}

}  // namespace tavu
