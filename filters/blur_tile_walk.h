// The tile walk the line blurs share: the tiles of the target's rectangle (two more each way) whose
// neighbourhood of source tiles holds one are visited whole, each pixel inside the image made from
// the source alone, so the tiles go to the filter threads and give the same pixels at any count;
// progress is reported as they finish. A mask value mixes a result with its source pixel by
// integer division.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The walk, a tile at a time on the filter threads: make(column, row, w, h, out) gives the results
// of the tile's w x h pixels inside the image (128 to a row of out); where the mask does not select
// a pixel fully its result is mixed with the source pixel, and the tile's pixels are stored in the
// destination, whose absent tile is created only for a result that is not all 0 (as storing pixel
// by pixel would).
template <class TGrid, class TMake>
void BlurTilesInto(const TFilterTarget& target, const TGrid& source, TGrid* destination, int32_t margin,
                   const TMake& make) {
    using TValue = typename TGrid::Value;
    constexpr int32_t kTile = TGrid::kTileSize;
    int32_t total = 0;
    const std::vector<TWalkTile> tiles = CollectBlurTiles(target, source, margin, &total);
    RunWalk(target, tiles, total, [&](const TWalkTile& t) {
        thread_local std::vector<TValue> out;
        out.resize(size_t(kTile) * kTile);
        const int32_t x0 = t.column * kTile, y0 = t.row * kTile;
        const int32_t w = std::min<int32_t>(kTile, int32_t(std::min(source.width, destination->width)) - x0);
        const int32_t h = std::min<int32_t>(kTile, int32_t(std::min(source.height, destination->height)) - y0);
        if (w <= 0 || h <= 0) return;
        make(t.column, t.row, w, h, out.data());
        const auto* base = source.GetTile(t.column, t.row);
        bool any = false;
        for (int32_t j = 0; j < h; ++j) {
            TValue* row = out.data() + size_t(j) * kTile;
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
        auto* tile = any ? destination->GetOrCreateTile(t.column, t.row) : destination->GetTile(t.column, t.row);
        if (!tile) return;
        for (int32_t j = 0; j < h; ++j)
            std::memcpy(TGrid::TileRow(tile, y0 + j), out.data() + size_t(j) * kTile, size_t(w) * sizeof(TValue));
    });
}

}  // namespace tavu
