// The rows of a picture written once each, top to bottom, into an empty tile grid, as a decoder
// gives them. A row is either made in one full-width row buffer (pixel x at position x, the tail
// past the width left 0) and copied into its tiles, or made by the caller tile by tile straight
// into the tiles that already hold the rows above it. A tile is made without clearing, since its
// rows are written after, and only what nothing writes is cleared: the rows above a tile's first
// non-zero row (they were all 0), the pixels of the last tile column past the width and, in the
// last tile row, the rows past the height. The grid ends as WriteRowSpan of every row would leave
// it: no tile where a tile row's column holds only zeros. As each tile row is complete, the
// callback gets its index, while its tiles are still in the processor's caches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace tavu {

// Called with the index of each tile row once all its rows are in the grid.
using TTileRowDone = std::function<void(int32_t tileRow)>;

template <class Grid>
class CTileRowWriter {
public:
    using RowUnit = typename Grid::RowUnit;

    // The grid is sized and has no tiles.
    CTileRowWriter(Grid* grid, TTileRowDone done)
        : grid_(grid), done_(std::move(done)),
          row_(size_t(grid->RowBufferBytes()) / sizeof(RowUnit) + 1, RowUnit(0)) {}

    // Where row y is made before Store(y).
    RowUnit* Row() { return row_.data(); }

    // Row y into the grid: rows come in order, from 0 to the last, each once (through Store or
    // Put).
    void Store(int32_t y) { Put(y, nullptr); }

    // Row y made by make(x, n, out), which puts pixels x .. x + n - 1 of the row (x the first of a
    // tile column, n at most a tile's width) at out, the start of that tile's row, writing whole
    // bytes (bits past n in a 1-bit row's last byte 0); a tile still to be made has its part made in
    // the row buffer first, to see whether it holds anything.
    template <class Make>
    void Put(int32_t y, Make make) {
        constexpr int32_t kMask = Grid::kTileMask;
        constexpr size_t kRowBytes = Grid::kTileRowBytes;
        const int32_t tileRow = y >> Grid::kTileShift;
        const size_t offset = size_t(y & kMask) * kRowBytes;
        const int64_t first = int64_t(tileRow) * grid_->tilesAcross;
        const int32_t width = int32_t(grid_->width);
        uint8_t* in = reinterpret_cast<uint8_t*>(row_.data());
        for (int32_t c = 0; c < grid_->tilesAcross; ++c, in += kRowBytes) {
            const int32_t x = c << Grid::kTileShift, n = std::min(Grid::kTileSize, width - x);
            auto* tile = grid_->tiles[first + c];
            if constexpr (!std::is_same_v<Make, std::nullptr_t>) {
                if (tile) {
                    uint8_t* out = reinterpret_cast<uint8_t*>(tile->pixels) + offset;
                    make(x, n, reinterpret_cast<RowUnit*>(out));
                    const size_t made = (size_t(n) * Grid::kBitsPerPixel + 7) / 8;
                    if (made < kRowBytes) std::memset(out + made, 0, kRowBytes - made);
                    continue;
                }
                make(x, n, reinterpret_cast<RowUnit*>(in));
            }
            if (!tile) {
                if (IsZero(in, kRowBytes)) continue;
                tile = grid_->CreateUnclearedTile(c, tileRow);
                std::memset(tile->pixels, 0, offset);
            }
            std::memcpy(reinterpret_cast<uint8_t*>(tile->pixels) + offset, in, kRowBytes);
        }
        const bool last = uint32_t(y) + 1 == grid_->height;
        if ((y & kMask) != kMask && !last) return;
        if (last && (y & kMask) != kMask) {
            const size_t end = offset + kRowBytes;
            for (int32_t c = 0; c < grid_->tilesAcross; ++c)
                if (auto* tile = grid_->tiles[first + c])
                    std::memset(reinterpret_cast<uint8_t*>(tile->pixels) + end, 0, Grid::kTileBytes - end);
        }
        if (done_) done_(tileRow);
    }

private:
    static bool IsZero(const uint8_t* p, size_t n) {
        uint64_t bits = 0;
        for (size_t i = 0; i < n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            bits |= w;
        }
        return bits == 0;
    }

    Grid* grid_;
    TTileRowDone done_;
    std::vector<RowUnit> row_;
};

}  // namespace tavu
