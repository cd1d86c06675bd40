// The rows of a picture written once each, top to bottom, into an empty tile grid, as a decoder
// gives them. A row is made in one full-width row buffer (pixel x at position x, the tail past the
// width left 0), whole or a tile's part at a time, and copied into its tiles. A tile is made
// without clearing, since its rows are written after, and only what nothing writes is cleared: the
// rows above a tile's first non-zero row (they were all 0) and, in the last tile row, the rows past
// the height. The grid ends as WriteRowSpan of every row would leave it: no tile where a tile
// row's column holds only zeros. As each tile row is complete, the callback gets its index; a
// callback that asks for them also gets each row, whole, while it is still in the nearest cache.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "image/zero_block.h"

namespace tavu {

// What a reader tells of the rows it stores: the index of each tile row once all its rows are in
// the grid and, when `row` is set, each row y as soon as it is complete in the row buffer (pixel x
// at position x, zeros past the width), with row y - 1 beside it when the same writer stored it
// just before (null otherwise), on the thread that stores it, before its tile row is told. Made
// from a plain callable of the tile row, or from both.
class TTileRowDone {
public:
    using TileRow = std::function<void(int32_t tileRow)>;
    using Row = std::function<void(int32_t y, const void* row, const void* above)>;

    TTileRowDone() = default;
    TTileRowDone(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, int32_t> &&
                                                !std::is_same_v<std::decay_t<F>, TTileRowDone>>>
    TTileRowDone(F tileRow) : tileRow_(std::move(tileRow)) {}
    TTileRowDone(TileRow tileRow, Row row) : tileRow_(std::move(tileRow)), row_(std::move(row)) {}
    // With what a reader that counts the tiles its grid will keep (the tiles holding something of a
    // picture that may be blank in places) tells of them before it sizes the grid: the tiles, and
    // those of the reduced levels over them.
    using Counted = std::function<void(int64_t tiles, int64_t levelTiles)>;
    TTileRowDone(TileRow tileRow, Row row, Counted counted)
        : tileRow_(std::move(tileRow)), row_(std::move(row)), counted_(std::move(counted)) {}

    explicit operator bool() const { return bool(tileRow_); }
    void operator()(int32_t tileRow) const { tileRow_(tileRow); }
    const Row& row() const { return row_; }
    void TilesCounted(int64_t tiles, int64_t levelTiles) const {
        if (counted_) counted_(tiles, levelTiles);
    }

private:
    TileRow tileRow_;
    Row row_;
    Counted counted_;
};

template <class Grid>
class CTileRowWriter {
public:
    using RowUnit = typename Grid::RowUnit;

    // The grid is sized and has no tiles.
    CTileRowWriter(Grid* grid, TTileRowDone done)
        : grid_(grid), done_(std::move(done)), stride_(size_t(grid->RowBufferBytes()) / sizeof(RowUnit) + 1),
          rows_(2 * stride_, RowUnit(0)) {}

    // Where row y is made before Store(y). The two row buffers take turns, so that the row stored
    // last is still at hand beside it; each is made whole, and what lies past the width stays 0.
    RowUnit* Row() { return rows_.data() + current_ * stride_; }

    // Row y into the grid: rows come in order, from 0 to the last, each once (through Store or
    // Put).
    void Store(int32_t y) { Put(y, nullptr); }

    // Row y made by make(x, n, out), which puts pixels x .. x + n - 1 of the row (x the first of a
    // tile column, n at most a tile's width) at out, writing whole bytes (bits past n in a 1-bit
    // row's last byte 0): tile by tile, each part copied into its tile while it is still in the
    // processor's nearest cache.
    template <class Make>
    void Put(int32_t y, Make make) {
        constexpr int32_t kMask = Grid::kTileMask;
        constexpr size_t kRowBytes = Grid::kTileRowBytes;
        const int32_t tileRow = y >> Grid::kTileShift;
        const size_t offset = size_t(y & kMask) * kRowBytes;
        const int64_t first = int64_t(tileRow) * grid_->tilesAcross;
        const int32_t width = int32_t(grid_->width);
        uint8_t* in = reinterpret_cast<uint8_t*>(Row());
        for (int32_t c = 0; c < grid_->tilesAcross; ++c, in += kRowBytes) {
            if constexpr (!std::is_same_v<Make, std::nullptr_t>) {
                const int32_t x = c << Grid::kTileShift;
                make(x, std::min(Grid::kTileSize, width - x), reinterpret_cast<RowUnit*>(in));
            }
            auto* tile = grid_->tiles[first + c];
            if (!tile) {
                if (IsZeroBlock(in, kRowBytes)) continue;
                tile = grid_->CreateUnclearedTile(c, tileRow);
                std::memset(tile->pixels, 0, offset);
            }
            CopyOut(reinterpret_cast<uint8_t*>(tile->pixels) + offset, in);
        }
        if (done_.row()) {
            const RowUnit* above = y > 0 && last_ == y - 1 ? rows_.data() + (current_ ^ 1) * stride_ : nullptr;
            done_.row()(y, Row(), above);
        }
        last_ = y;
        current_ ^= 1;
        const bool last = uint32_t(y) + 1 == grid_->height;
        if ((y & kMask) != kMask && !last) return;
        if (last && (y & kMask) != kMask) {
            const size_t end = offset + kRowBytes;
            for (int32_t c = 0; c < grid_->tilesAcross; ++c)
                if (auto* tile = grid_->tiles[first + c])
                    std::memset(reinterpret_cast<uint8_t*>(tile->pixels) + end, 0, Grid::kTileBytes - end);
        }
        // The rows are in memory before another thread may read them.
        _mm_sfence();
        if (done_) done_(tileRow);
    }

private:
    // A tile's row from the row buffer. The tile is read again only once its tile row is complete,
    // long after: rows of whole cache lines go straight to memory rather than through the caches,
    // which would first fetch what they overwrite, one line of every tile across the picture.
    static void CopyOut(uint8_t* to, const uint8_t* from) {
        constexpr size_t kRowBytes = Grid::kTileRowBytes;
        if constexpr (kRowBytes % 64 == 0) {
            if ((reinterpret_cast<uintptr_t>(to) & 15) == 0) {
                for (size_t i = 0; i < kRowBytes; i += 16)
                    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
                return;
            }
        }
        std::memcpy(to, from, kRowBytes);
    }

    Grid* grid_;
    TTileRowDone done_;
    size_t stride_;
    std::vector<RowUnit> rows_;
    size_t current_ = 0;
    int32_t last_ = -1;
};

}  // namespace tavu
