// Whole rows of a tile grid for the picture readers and writers: one row out of a grid that is only
// read, and one row into a grid that creates no tile for an all-zero stretch. The row buffers hold
// RowBufferBytes() bytes, pixel x at position x (1 bit: bit x & 7 of byte x >> 3).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/images/write_pieces.h"
#include "image/file_seek.h"
#include "image/ordered_pieces.h"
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
// turns the grid's row into rowBytes bytes of the file (their padding left zero). The rows are
// converted on the worker threads a piece at a time and written in order; convert must be safe to
// call from several threads at once.
template <class Grid, class Convert>
void WriteGridRows(CFileSeek& file, const Grid& grid, bool bottomUp, size_t rowBytes, Convert convert,
                   TProgressCallback progress) {
    const int32_t h = int32_t(grid.height);
    const int32_t pieceRows = WritePieceRows(int64_t(rowBytes), h);
    struct TSlot {
        std::vector<typename Grid::RowUnit> row;
        std::vector<uint8_t> out;
    };
    std::vector<TSlot> slots(static_cast<size_t>(InOrderWindow()));
    for (TSlot& slot : slots) {
        slot.row = MakeGridRowBuffer(grid);
        slot.out.assign(rowBytes * size_t(pieceRows), 0);
    }
    MakeInOrder(
        (h + pieceRows - 1) / pieceRows, int32_t(slots.size()),
        [&](int32_t piece, int32_t s) {
            TSlot& slot = slots[size_t(s)];
            const int32_t first = piece * pieceRows, end = std::min(h, first + pieceRows);
            for (int32_t i = first; i < end; ++i) {
                CopyGridRow(grid, bottomUp ? h - 1 - i : i, slot.row.data());
                convert(slot.row.data(), slot.out.data() + size_t(i - first) * rowBytes);
            }
        },
        [&](int32_t piece, int32_t s) {
            const int32_t first = piece * pieceRows, end = std::min(h, first + pieceRows);
            file.Write(slots[size_t(s)].out.data(), int64_t(rowBytes) * (end - first));
            ReportProgressRatio(progress, end - 1, h);
            return true;
        });
}

// What WriteGridRows holds for a grid whose rows take gridRowBytes, written as rows of rowBytes.
inline int64_t GridRowsWindowBytes(int64_t gridRowBytes, int64_t rowBytes) {
    return WriteWindowBytes(gridRowBytes + rowBytes * WritePieceRows(rowBytes, INT32_MAX));
}

}  // namespace tavu
