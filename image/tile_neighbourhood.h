// The tiles around a tile of a grid of any depth: the neighbourhood kernels (blurs, growing and
// shrinking of masks and drawn areas) skip a tile whose neighbourhood holds nothing to read.
#pragma once

#include <cstdint>

namespace tavu {

// The number of present tiles in tile columns column - c .. column + c and rows row - c .. row + c;
// positions outside the grid's tile table (negative ones included) count nothing.
template <class TGrid>
int32_t CountTilesAround(const TGrid& grid, int32_t column, int32_t row, int32_t c) {
    int32_t n = 0;
    for (int64_t p = int64_t(row) - c; p <= int64_t(row) + c; ++p)
        for (int64_t q = int64_t(column) - c; q <= int64_t(column) + c; ++q)
            if (p >= 0 && q >= 0 && p < grid.tilesDown && q < grid.tilesAcross && grid.GetTile(int32_t(q), int32_t(p)))
                ++n;
    return n;
}

}  // namespace tavu
