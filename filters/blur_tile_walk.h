// The tile walk the line blurs share: the tiles of the target's rectangle (two more each way) whose
// neighbourhood of source tiles holds one are visited whole, each pixel inside the image made from
// the source alone, so the tiles go to the filter threads and give the same pixels at any count;
// progress is reported as they finish. A mask value mixes a result with its source pixel by
// integer division.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "filters/filter_work.h"
#include "filters/tile_walk.h"
#include "image/image_tile.h"
#include "image/progress.h"
#include "image/tile_neighbourhood.h"
#include "support/filter_target.h"

namespace tavu {

inline uint8_t BlurMaskAt(const TFilterTarget& t, int32_t x, int32_t y) {
    return t.mask ? t.mask->GetPixel(x + t.offsetX, y + t.offsetY) : 255;
}

// Each of the four channels: (m x result + (255 - m) x base) / 255.
inline uint32_t BlurMix32(uint32_t result, uint32_t base, uint32_t m) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (result >> shift) & 255, b = (base >> shift) & 255;
        out |= ((m * a + (255 - m) * b) / 255) << shift;
    }
    return out;
}

// The tiles of the walk inside the grid, in walk order, each with the count of positions visited
// up to it; *total gets the number of positions of the walk.
template <class TGrid>
std::vector<TWalkTile> CollectBlurTiles(const TFilterTarget& target, const TGrid& source, int32_t margin,
                                        int32_t* total) {
    const TTileRange r = RectToTileRange(target.rect);
    *total = r.across * r.down;
    std::vector<TWalkTile> out;
    int32_t visited = 0;
    for (int32_t j = 0; j < r.down; ++j)
        for (int32_t i = 0; i < r.across; ++i) {
            ++visited;
            const int32_t column = r.column + i, row = r.row + j;
            if (uint32_t(column) >= uint32_t(source.tilesAcross) || uint32_t(row) >= uint32_t(source.tilesDown))
                continue;
            if (CountTilesAround(source, column, row, margin) != 0) out.push_back({column, row, visited});
        }
    return out;
}

// One tile's results: make(column, row, w, h, out) gives those of its w x h pixels inside both
// grids (128 to a row of out); where the mask does not select a pixel fully, its result is mixed
// with the source pixel. True when a result is not 0.
template <class TGrid, class TMake>
bool MakeBlurTile(const TFilterTarget& target, const TGrid& source, const TWalkTile& t, int32_t w, int32_t h,
                  const TMake& make, typename TGrid::Value* out) {
    using TValue = typename TGrid::Value;
    constexpr int32_t kTile = TGrid::kTileSize;
    const int32_t x0 = t.column * kTile, y0 = t.row * kTile;
    make(t.column, t.row, w, h, out);
    const auto* base = source.GetTile(t.column, t.row);
    bool any = false;
    for (int32_t j = 0; j < h; ++j) {
        TValue* row = out + size_t(j) * kTile;
        const TValue* from = base ? TGrid::TileRow(base, y0 + j) : nullptr;
        for (int32_t i = 0; target.mask && i < w; ++i) {
            const uint32_t m = BlurMaskAt(target, x0 + i, y0 + j);
            if (m == 255) continue;
            const uint32_t b = from ? from[i] : 0;
            if constexpr (TGrid::kIs32) row[i] = BlurMix32(row[i], b, m);
            else row[i] = TValue((m * row[i] + (255 - m) * b) / 255);
        }
        for (int32_t i = 0; !any && i < w; ++i) any = row[i] != 0;
    }
    return any;
}

// The walk on the filter threads, tiles handed out in walk order: every visited tile's results
// are made (MakeBlurTile) and, a row of tiles at a time, stored in the destination, whose absent
// tile is created only for results that are not all 0 (as storing pixel by pixel would). A row is
// stored once every row up to `delay` rows below it has been made, so the destination may be the
// source itself when no pixel reads further than `delay` tile rows; a tile waits for the store of
// the row `delay` + 2 rows above it, so the rows waiting to be stored stay few. False, with the
// destination unchanged, when memory for their results cannot be had.
template <class TGrid, class TMake>
bool BlurTileRows(const TFilterTarget& target, const TGrid& source, TGrid* destination, int32_t delay,
                  const std::vector<TWalkTile>& tiles, int32_t total, const TMake& make) {
    using TValue = typename TGrid::Value;
    constexpr int32_t kTile = TGrid::kTileSize;
    constexpr size_t kTilePixels = size_t(kTile) * kTile;
    const size_t count = tiles.size();
    if (count == 0) return true;
    // The rows of the walk: where each starts in `tiles`, and each tile's row.
    std::vector<size_t> starts;
    std::vector<int32_t> rowOf(count);
    size_t widest = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i == 0 || tiles[i].row != tiles[i - 1].row) starts.push_back(i);
        rowOf[i] = int32_t(starts.size()) - 1;
    }
    const int32_t rows = int32_t(starts.size());
    starts.push_back(count);
    for (int32_t r = 0; r < rows; ++r) widest = std::max(widest, starts[size_t(r) + 1] - starts[size_t(r)]);
    // One block of results for each row made and not yet stored.
    const int32_t blocks = std::max(delay, 0) + 2;
    std::unique_ptr<TValue[]> results(new (std::nothrow) TValue[size_t(blocks) * widest * kTilePixels]);
    std::unique_ptr<uint8_t[]> nonZero(new (std::nothrow) uint8_t[size_t(blocks) * widest]);
    if (!results || !nonZero) return false;
    const auto slot = [&](size_t i) { return size_t(rowOf[i] % blocks) * widest + (i - starts[size_t(rowOf[i])]); };
    const auto size = [&](const TWalkTile& t, int32_t* w, int32_t* h) {
        *w = std::min<int32_t>(kTile, int32_t(std::min(source.width, destination->width)) - t.column * kTile);
        *h = std::min<int32_t>(kTile, int32_t(std::min(source.height, destination->height)) - t.row * kTile);
    };
    const auto store = [&](int32_t r) {
        for (size_t i = starts[size_t(r)]; i < starts[size_t(r) + 1]; ++i) {
            const TWalkTile& t = tiles[i];
            int32_t w, h;
            size(t, &w, &h);
            if (w <= 0 || h <= 0) continue;
            auto* tile = nonZero[slot(i)] ? destination->GetOrCreateTile(t.column, t.row)
                                          : destination->GetTile(t.column, t.row);
            if (!tile) continue;
            const TValue* out = results.get() + slot(i) * kTilePixels;
            for (int32_t j = 0; j < h; ++j)
                std::memcpy(TGrid::TileRow(tile, t.row * kTile + j), out + size_t(j) * kTile,
                            size_t(w) * sizeof(TValue));
        }
    };
    std::mutex lock;
    std::condition_variable storedMore;
    std::vector<size_t> left(static_cast<size_t>(rows), 0);
    for (int32_t r = 0; r < rows; ++r) left[size_t(r)] = starts[size_t(r) + 1] - starts[size_t(r)];
    int32_t complete = 0;  // rows 0 .. complete - 1 are all made
    int32_t stored = 0;    // rows 0 .. stored - 1 are stored
    bool storing = false;  // a thread is storing rows
    // The rows that may be stored now: those no row still to be made reads.
    const auto storable = [&] {
        int32_t upTo = stored;
        while (upTo < complete &&
               (complete == rows || int64_t(tiles[starts[size_t(upTo)]].row) + delay < tiles[starts[size_t(complete)]].row))
            ++upTo;
        return upTo;
    };
    const double share = double(tiles.back().visited) / std::max(total, 1) * 100;
    ParallelItemsReporting(
        int32_t(count),
        [&](int32_t item) {
            const size_t i = size_t(item);
            {
                std::unique_lock<std::mutex> hold(lock);
                storedMore.wait(hold, [&] { return rowOf[i] < stored + blocks; });
            }
            int32_t w, h;
            size(tiles[i], &w, &h);
            nonZero[slot(i)] =
                w > 0 && h > 0 && MakeBlurTile(target, source, tiles[i], w, h, make, results.get() + slot(i) * kTilePixels);
            std::unique_lock<std::mutex> hold(lock);
            if (--left[size_t(rowOf[i])] == 0)
                while (complete < rows && left[size_t(complete)] == 0) ++complete;
            if (storing) return;
            storing = true;
            for (int32_t upTo = storable(); upTo > stored; upTo = storable()) {
                const int32_t from = stored;
                hold.unlock();
                for (int32_t r = from; r < upTo; ++r) store(r);
                hold.lock();
                stored = upTo;
                storedMore.notify_all();
            }
            storing = false;
        },
        [&](int32_t done) { ReportProgressPercent(target.progress, share * done / double(count)); });
    return true;
}

// What BlurTileRows holds for the target on the grid: the lists of the walk and the results of the
// rows made and not yet stored, `delay` + 2 rows of the widest row of tiles.
inline int64_t BlurTileRowsBytes(const TFilterTarget& target, const TFilterGrid& grid, int32_t delay) {
    const TTileRange r = RectToTileRange(target.rect);
    const int64_t gridAcross = (grid.width + 127) / 128, gridDown = (grid.height + 127) / 128;
    const int64_t across = std::max<int64_t>(0, std::min<int64_t>(int64_t(r.column) + r.across, gridAcross) -
                                                    std::max<int64_t>(r.column, 0));
    const int64_t down = std::max<int64_t>(0, std::min<int64_t>(int64_t(r.row) + r.down, gridDown) -
                                                  std::max<int64_t>(r.row, 0));
    const int64_t blocks = std::max(delay, 0) + 2;
    return across * down * int64_t(sizeof(TWalkTile) + sizeof(int32_t) + 2 * sizeof(size_t)) +
           blocks * across * (128 * 128 * grid.PixelBytes() + 1);
}

// The walk from the source into another grid; false, with the destination unchanged, when memory
// for a row's results cannot be had.
template <class TGrid, class TMake>
bool BlurTilesInto(const TFilterTarget& target, const TGrid& source, TGrid* destination, int32_t margin,
                   const TMake& make) {
    int32_t total = 0;
    const std::vector<TWalkTile> tiles = CollectBlurTiles(target, source, margin, &total);
    return BlurTileRows(target, source, destination, 0, tiles, total, make);
}

// The walk with the image as its own source, without a copy of it: each row of tiles is stored
// once no row still to be made reads it (`margin` tile rows on). False, with the image unchanged,
// when memory for the waiting results cannot be had.
template <class TGrid, class TMake>
bool BlurTilesInPlace(const TFilterTarget& target, TGrid* image, int32_t margin, const TMake& make) {
    int32_t total = 0;
    const std::vector<TWalkTile> tiles = CollectBlurTiles(target, *image, margin, &total);
    return BlurTileRows(target, *image, image, margin, tiles, total, make);
}

}  // namespace tavu
