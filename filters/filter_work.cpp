/*
 * Turns a layer or grid into the depth, size and tile count that the memory weighing works from,
 * and prices tiles by the cost of a grid of that shape holding a given number of them.
 */
#include "filters/filter_work.h"

#include "document/layer_memory.h"
#include "document/manga_layer.h"
#include "filters/parallel_bands.h"

namespace tavu {

TFilterGrid FilterGridOfLayer(const CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind8) return TFilterGrid::Of(layer.tiles8);
    if (layer.kind == CMangaLayer::kKind1) return TFilterGrid::Of(layer.tiles1);
    return TFilterGrid::Of(layer.tiles32);
}

int64_t FilterGridBytes(const TFilterGrid& grid, int64_t tiles) {
    return TileGridBytes(grid.bits, grid.width, grid.height, std::max<int64_t>(tiles, 0), false);
}

TMemoryUse FilterGridUse(const TFilterGrid& grid, int64_t tiles) {
    return TileGridUse(grid.bits, grid.width, grid.height, std::max<int64_t>(tiles, 0), false);
}

int64_t FilterTileBytes(const TFilterGrid& grid, int64_t tiles) {
    // The cost of the same grid without tiles is taken off, which leaves the tiles alone.
    return FilterGridBytes(grid, tiles) - FilterGridBytes(grid, 0);
}

NRECT ClipToFilterGrid(const TFilterGrid& grid, const NRECT& rect) {
    const int64_t x0 = std::max<int64_t>(rect.x, 0), y0 = std::max<int64_t>(rect.y, 0);
    // Added in 64 bits, since x + width can pass the int32 range.
    const int64_t x1 = std::min<int64_t>(int64_t(rect.x) + rect.width, grid.width);
    const int64_t y1 = std::min<int64_t>(int64_t(rect.y) + rect.height, grid.height);
    if (rect.width <= 0 || rect.height <= 0 || x1 <= x0 || y1 <= y0) return NRECT();
    return NRECT(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
}

int64_t FilterRectSlots(const TFilterGrid& grid, const NRECT& rect) {
    const NRECT r = ClipToFilterGrid(grid, rect);
    if (r.width <= 0 || r.height <= 0) return 0;
    // Counts from the last pixel inside, not the edge after it: x 100, width 50 ends at pixel 149,
    // so 1 - 0 + 1 = 2 tiles.
    const int64_t across = (int64_t(r.x) + r.width - 1) / 128 - r.x / 128 + 1;
    const int64_t down = (int64_t(r.y) + r.height - 1) / 128 - r.y / 128 + 1;
    return across * down;
}

// The inner max keeps the upper bound from falling below 1, which std::clamp requires.
int64_t FilterThreadsFor(int64_t items) { return std::clamp<int64_t>(items, 1, std::max(FilterThreadCount(), 1)); }

}  // namespace tavu
