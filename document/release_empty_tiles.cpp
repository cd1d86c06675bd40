/*
 * Deletes the empty tiles of a grid, whole or within a pixel rectangle. The rectangle versions
 * turn pixels into inclusive tile ranges; one shared loop then clamps the range to the grid, tests
 * each existing tile and deletes the empty ones.
 */
#include "document/release_empty_tiles.h"

#include <algorithm>

namespace tavu {

namespace {

template <class TGrid>
bool IsEmptyTile(const typename TGrid::Image& tile) {
    if constexpr (TGrid::kIs32)
        return tile.IsTransparent();
    else
        return tile.IsEmpty();
}

template <class TGrid>
bool ReleaseInTileRange(TGrid* grid, int64_t c0, int64_t r0, int64_t c1, int64_t r1) {
    if (!grid) return false;
    // A range wholly outside the grid ends up with its start past its end, so the loops do not
    // run.
    c0 = std::max<int64_t>(c0, 0);
    r0 = std::max<int64_t>(r0, 0);
    c1 = std::min<int64_t>(c1, grid->tilesAcross - 1);
    r1 = std::min<int64_t>(r1, grid->tilesDown - 1);
    bool any = false;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const auto* tile = grid->GetTile(int32_t(c), int32_t(r));
            if (tile && IsEmptyTile<TGrid>(*tile)) {
                grid->DeleteTile(int32_t(c), int32_t(r));
                any = true;
            }
        }
    return any;
}

// Tile indices round towards minus infinity. The range reaches at least to x / 128 + w / 128 and
// always covers every tile the rectangle touches; freeing an empty tile more is harmless.
int64_t TileOf(int64_t v) {
    // Plain division would round -1 to tile 0; here -(128 / 128) gives -1, and -129 gives -2.
    return v >= 0 ? v / 128 : -((-v + 127) / 128);
}

template <class TGrid>
bool ReleaseInRect(TGrid* grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The second term catches a rectangle straddling a border: x = 100, w = 60 gives 0 + 0 by the
    // first, but the last pixel, 159, lies in tile 1. The 64-bit sums cannot overflow.
    const int64_t c1 = std::max<int64_t>(int64_t(x) / 128 + w / 128, TileOf(int64_t(x) + w - 1));
    const int64_t r1 = std::max<int64_t>(int64_t(y) / 128 + h / 128, TileOf(int64_t(y) + h - 1));
    return ReleaseInTileRange(grid, TileOf(x), TileOf(y), c1, r1);
}

}  // namespace

bool ReleaseEmptyTiles32(CImageTile32* grid) {
    // The grid is tested here because its tile counts are read before the shared loop's own null
    // check.
    return grid && ReleaseInTileRange(grid, 0, 0, grid->tilesAcross - 1, grid->tilesDown - 1);
}

bool ReleaseEmptyTiles32InRect(CImageTile32* grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    return ReleaseInRect(grid, x, y, w, h);
}
bool ReleaseEmptyTiles8InRect(CImageTile8* grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    return ReleaseInRect(grid, x, y, w, h);
}
bool ReleaseEmptyTiles1InRect(CImageTile1* grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    return ReleaseInRect(grid, x, y, w, h);
}

}  // namespace tavu
