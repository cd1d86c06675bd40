// The walk of the per-pixel filters over a 32-bit or 8-bit tile grid. The target's rectangle picks
// the tiles (its tile range and one more tile on the right and below), the grid's bounds stop the
// walk, and the selection mask weights every pixel:
//   - no mask: the whole tile is filtered, every pixel of it;
//   - a mask with the layer at offset (0, 0): the mask tile at the same place weights the tile's
//     pixels one for one; a tile with no mask tile is left alone;
//   - a mask and an offset layer: each pixel reads the mask at its position plus the offset, and
//     only pixels with alpha change (32 bits).
// Absent 32-bit tiles are skipped (nothing in them can change); absent 8-bit tiles are created,
// filtered and released again when they stay all 0. Tiles are independent, so they are filtered on
// several threads; progress is reported on the caller's thread between bands of tile rows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/parallel_bands.h"
#include "image/blend_pixel.h"
#include "image/image_tile.h"
#include "image/progress.h"
#include "support/filter_target.h"

namespace tavu {

// The tile positions a rectangle visits: trunc(x / 128), trunc(y / 128), and ceil(size / 128) + 2
// tiles across and down.
struct TTileRange {
    int32_t column = 0;
    int32_t row = 0;
    int32_t across = 0;
    int32_t down = 0;
};
TTileRange RectToTileRange(const NRECT& rect);

// One tile of the walk: its grid position and the path that filters it.
struct TWalkTile {
    int32_t column = 0;
    int32_t row = 0;
    int32_t visited = 0;  // positions visited up to and including this one
};

// Collects the tiles to filter in walk order. `create8` creates absent tiles (the 8-bit rule);
// without it absent tiles are left out.
template <class TGrid>
std::vector<TWalkTile> CollectWalkTiles(const TFilterTarget& target, TGrid* grid, bool createAbsent) {
    std::vector<TWalkTile> out;
    if (!grid || !grid->tiles) return out;
    const TTileRange r = RectToTileRange(target.rect);
    int32_t visited = 0;
    for (int32_t j = 0; j < r.down; ++j) {
        for (int32_t i = 0; i < r.across; ++i) {
            ++visited;
            const int32_t column = r.column + i, row = r.row + j;
            if (uint32_t(column) >= uint32_t(grid->tilesAcross) || uint32_t(row) >= uint32_t(grid->tilesDown))
                continue;
            if (createAbsent ? !grid->GetOrCreateTile(column, row) : !grid->GetTile(column, row)) continue;
            out.push_back({column, row, visited});
        }
    }
    return out;
}

// Runs fn(tile) for every collected tile on the filter threads, reporting progress as tiles finish;
// once the callback answers false no further tile is begun (a script's limit or Cancel).
template <class TFn>
void RunWalk(const TFilterTarget& target, const std::vector<TWalkTile>& tiles, int32_t total, const TFn& fn) {
    const int32_t count = int32_t(tiles.size());
    if (count == 0) return;
    const double share = double(tiles.back().visited) / std::max(total, 1) * 100;
    CParallelStop stop(target.progress);
    ParallelItemsReporting(
        count, [&](int32_t i) { fn(tiles[size_t(i)]); }, [&](int32_t done) { stop.Report(share * done / count); },
        &stop);
}

// A per-pixel operation on 32-bit pixels. `Apply` gives the new colour (its alpha is ignored: the
// pixel keeps its own); `Mix` blends it in at a mask weight m of 1..254 (255 stores).
// kOpaqueOnly: only pixels with alpha change, with or without a mask.
struct TPixelOp32Base {
    static constexpr bool kOpaqueOnly = false;
    // PlotPixelNormal32: (new x (m + 1) + old x (255 - m)) >> 8 per colour channel, alpha kept.
    static uint32_t Mix(uint32_t old, uint32_t fresh, uint32_t m) {
        BlendPixelNormal(old, fresh, uint8_t(m));
        return old;
    }
};

template <class TOp>
void WalkTiles32(const TFilterTarget& target, CImageTile32* grid, const TOp& shared) {
    const std::vector<TWalkTile> tiles = CollectWalkTiles(target, grid, false);
    if (tiles.empty()) return;
    const TTileRange range = RectToTileRange(target.rect);
    const CImageTile8* mask = target.mask;
    const bool aligned = target.offsetX == 0 && target.offsetY == 0;
    RunWalk(target, tiles, range.across * range.down, [&](const TWalkTile& t) {
        // Each tile gets its own copy of the operation: an operation may remember its last answer.
        const TOp op = shared;
        const auto put = [&op](uint32_t& p, uint32_t m) {
            const uint32_t c = p;
            const uint32_t fresh = (op.Apply(c) & 0x00FFFFFFu) | (c & 0xFF000000u);
            p = m == 255 ? fresh : TOp::Mix(c, fresh, m);
        };
        CImage32* tile = grid->GetTile(t.column, t.row);
        uint32_t* px = tile->pixels;
        constexpr int32_t n = CImageTile32::kTileSize * CImageTile32::kTileSize;
        if (!mask) {
            for (int32_t i = 0; i < n; ++i) {
                if (TOp::kOpaqueOnly && !(px[i] >> 24)) continue;
                px[i] = (op.Apply(px[i]) & 0x00FFFFFFu) | (px[i] & 0xFF000000u);
            }
        } else if (aligned) {
            const CImage8* m = mask->GetTile(t.column, t.row);
            if (!m) return;
            for (int32_t y = 0; y < CImageTile32::kTileSize; ++y) {
                const uint8_t* mr = (m->pixels + m->RowOffset(y));
                uint32_t* row = px + y * CImageTile32::kTileSize;
                for (int32_t x = 0; x < CImageTile32::kTileSize; ++x) {
                    if (!mr[x] || (TOp::kOpaqueOnly && !(row[x] >> 24))) continue;
                    put(row[x], mr[x]);
                }
            }
        } else {
            const int32_t bx = t.column * CImageTile32::kTileSize, by = t.row * CImageTile32::kTileSize;
            for (int32_t y = 0; y < CImageTile32::kTileSize; ++y) {
                uint32_t* row = px + y * CImageTile32::kTileSize;
                for (int32_t x = 0; x < CImageTile32::kTileSize; ++x) {
                    if (!(row[x] >> 24)) continue;
                    // Pixels beyond the grid's edge are outside the grid: the plotter ignores them.
                    if (!grid->IsInside(bx + x, by + y)) continue;
                    const uint32_t m = mask->GetPixel(bx + x + target.offsetX, by + y + target.offsetY);
                    if (m) put(row[x], m);
                }
            }
        }
    });
}

}  // namespace tavu
