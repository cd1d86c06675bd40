// What a filter holds while it runs beside the grid it works on, counted before it starts from the
// grid's size and the tiles it holds: the weighing of a filter (document/effect_growth.h) adds it to
// the undo step and the tiles the filter keeps. Each kernel counts its own work next to its code,
// with these pieces.
#pragma once

#include <algorithm>
#include <cstdint>

#include "image/rect.h"
#include "support/memory_budget.h"

namespace tavu {

class CMangaLayer;

// The grid a filter runs on: its depth (32, 8 or 1 bits), its size and the tiles it holds.
struct TFilterGrid {
    int bits = 32;
    int64_t width = 0, height = 0;
    int64_t tiles = 0;

    template <class Grid>
    static TFilterGrid Of(const Grid& grid) {
        return {Grid::kBitsPerPixel, grid.width, grid.height, grid.CountTiles()};
    }
    // Bytes of a pixel, a 1-bit pixel counted as a byte (the kernels widen them).
    int64_t PixelBytes() const { return bits == 32 ? 4 : 1; }
};

// The grid of the raster layer's kind.
TFilterGrid FilterGridOfLayer(const CMangaLayer& layer);

// A grid of the grid's size and depth holding `tiles` tiles: its tables and tiles, no levels.
int64_t FilterGridBytes(const TFilterGrid& grid, int64_t tiles);
// The same with its tiles named, for the tile memory's large blocks to be counted as they come.
TMemoryUse FilterGridUse(const TFilterGrid& grid, int64_t tiles);
// `tiles` more tiles of the grid's depth.
int64_t FilterTileBytes(const TFilterGrid& grid, int64_t tiles);
// The tile positions of the rectangle (pixels) inside the grid.
int64_t FilterRectSlots(const TFilterGrid& grid, const NRECT& rect);
// The rectangle clipped to the grid.
NRECT ClipToFilterGrid(const TFilterGrid& grid, const NRECT& rect);
// The threads a filter spreads `items` over (filters/parallel_bands.h).
int64_t FilterThreadsFor(int64_t items);

}  // namespace tavu
