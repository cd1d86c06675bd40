// Whole rows of a tile grid for the picture readers and writers: one row out of a grid that is only
// read, and one row into a grid that creates no tile for an all-zero stretch. The row buffers hold
// RowBufferBytes() bytes, pixel x at position x (1 bit: bit x & 7 of byte x >> 3).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/file_seek.h"
#include "image/progress.h"

namespace tavu {

template <class Grid>
std::vector<typename Grid::RowUnit> MakeGridRowBuffer(const Grid& grid) {
    return std::vector<typename Grid::RowUnit>(
        size_t(grid.RowBufferBytes()) / sizeof(typename Grid::RowUnit) + 1, 0);
}

// Row y with absent tiles as zeros; nothing outside the grid.
template <class Grid>
void CopyGridRow(const Grid& grid, int32_t y, typename Grid::RowUnit* out) {
    if (uint32_t(y) >= grid.height) return;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    for (int32_t column = 0; column < grid.tilesAcross; ++column, bytes += Grid::kTileRowBytes) {
        if (const auto* tile = grid.GetTile(column, y >> Grid::kTileShift)) {
            std::memcpy(bytes, Grid::TileRow(tile, y), Grid::kTileRowBytes);
        } else {
            std::memset(bytes, 0, Grid::kTileRowBytes);
        }
    }
}

template <class Grid>
void StoreGridRow(Grid& grid, int32_t y, const typename Grid::RowUnit* row) {
    grid.WriteRowSpan(row, 0, y, int32_t(grid.width));
}

// Writes every row of the grid to the file, top row first or (bottomUp) last row first: convert
// turns the grid's row into rowBytes bytes of the file (their padding left zero).
template <class Grid, class Convert>
void WriteGridRows(CFileSeek& file, const Grid& grid, bool bottomUp, size_t rowBytes, Convert convert,
                   TProgressCallback progress) {
    auto row = MakeGridRowBuffer(grid);
    std::vector<uint8_t> out(rowBytes, 0);
    const int32_t h = int32_t(grid.height);
    for (int32_t i = 0; i < h; ++i) {
        CopyGridRow(grid, bottomUp ? h - 1 - i : i, row.data());
        convert(row.data(), out.data());
        file.Write(out.data(), int64_t(out.size()));
        ReportProgressRatio(progress, i, h);
    }
}

}  // namespace tavu
