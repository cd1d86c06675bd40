// Reduced levels of a tile grid, for drawing layers, selections and vector objects at small zoom
// factors without reading every pixel. Level 0 is the owner's own grid (a plain pointer that the
// owner sets; the mipmap never creates, resizes or deletes it); levels 1 to Levels are owned here,
// level i of size max(1, trunc(w0 / 2^i)) x max(1, trunc(h0 / 2^i)), each pixel the 2 x 2 mean of
// the level below taken inside one source tile. Zero means are never written, so empty regions
// stay without tiles in every level. The levels are stale between a change of level 0 and the
// next rebuild; the owner decides when to rebuild.
#pragma once

#include <cstdint>
#include <utility>

#include "image/image_tile.h"

namespace tavu {

// The size of reduced level i for a level-0 extent.
constexpr int32_t MipLevelExtent(uint32_t extent0, int level) {
    const uint32_t e = extent0 >> level;
    return e < 1 ? 1 : int32_t(e);
}

// Levels of the same depth as level 0 (32 or 8 bits).
template <class TTile, int Levels>
class CMipmapTile {
public:
    TTile* levels[Levels + 1];

    CMipmapTile();
    ~CMipmapTile();
    CMipmapTile(const CMipmapTile&) = delete;
    CMipmapTile& operator=(const CMipmapTile&) = delete;

    void SetLevel0(TTile* grid) { levels[0] = grid; }

    // Sizes (and empties) every reduced level from level 0; true, also without level 0.
    bool ResizeLevels();
    // Deletes every tile of the reduced levels; their sizes stay.
    void ClearLevels();
    // Reduces level 0 into level 1, level 1 into level 2 and so on; false without level 0. The
    // levels must already have their sizes (ResizeLevels after every change of the level-0 size).
    bool RebuildLevels();
    // For a level 0 filled tile row by tile row (image/tile_row_writer.h): tile (column, row) of
    // level 1 from the level-0 tiles under it, as RebuildLevels makes it, once they are complete.
    // Tiles of level 1 may be made so on several threads at once, each tile by one.
    void ReduceLevel1Tile(int32_t column, int32_t row);
    // Levels 2 and up from level 1, as RebuildLevels makes them; false without level 0.
    bool RebuildLevelsAbove1();
    // Exchanges the reduced levels (not level 0) with another mipmap's, allocating nothing: levels
    // built beside a grid follow its tiles into another owner.
    void SwapReducedLevels(CMipmapTile& other) {
        for (int i = 1; i <= Levels; ++i) std::swap(levels[i], other.levels[i]);
    }
    // Resizes the levels, then builds each destination tile once from its four source tiles.
    // Within each level's size it gives the same pixels as RebuildLevels; it also keeps a tile
    // wherever a source tile exists (even if all its means are 0) and writes means beyond the size.
    bool BuildLevelsByQuadrant() requires TTile::kIs8;
    // One step from src into dst, tile by tile: a uniform source tile fills its 64 x 64 block, any
    // other gives its non-zero means, and dst ends up as if it had been emptied first (tiles only
    // where a mean or fill is not 0); null grids do nothing. The tiles dst has are reused, and its
    // tile rows may be worked on by several threads (image/parallel_for.h), with the same result.
    static void ReduceLevel(TTile* dst, const TTile* src);

    // After a change of level 0 inside a rectangle (mipmap_rect.cpp): the first `count` reduced
    // levels are rebuilt inside it, the rectangle halving at each level; false without level 0.
    // Within the rectangle the results are those of RebuildLevels.
    bool RebuildLevelsRect(int32_t x, int32_t y, int32_t w, int32_t h, int count);
    // One step inside a rectangle of src (its coordinates), widened to even edges. A rectangle with
    // w + h below 256 is reduced block by block, a larger one tile by tile, where absent and
    // uniform source tiles fill their 64 x 64 block at once.
    static void ReduceLevelRect(TTile* dst, const TTile* src, int32_t x, int32_t y, int32_t w, int32_t h);
};

// Levels of a 1-bit grid: level 1 holds the 8-bit coverage of each 2 x 2 block of level 0, the
// levels above are 8-bit means.
template <class TBase, class TLevel, int Levels>
class CMipmapTile2 {
public:
    // Level 0, a 1-bit grid; levels[0] is not used.
    TBase* level0 = nullptr;
    TLevel* levels[Levels + 1];

    CMipmapTile2();
    ~CMipmapTile2();
    CMipmapTile2(const CMipmapTile2&) = delete;
    CMipmapTile2& operator=(const CMipmapTile2&) = delete;

    void SetLevel0(TBase* grid) { level0 = grid; }

    bool ResizeLevels();
    void ClearLevels();
    bool RebuildLevels();
    // As CMipmapTile's: level 1 takes the coverage of the 1-bit tiles under it.
    void ReduceLevel1Tile(int32_t column, int32_t row);
    bool RebuildLevelsAbove1();
    void SwapReducedLevels(CMipmapTile2& other) {
        for (int i = 1; i <= Levels; ++i) std::swap(levels[i], other.levels[i]);
    }
    bool BuildLevelsByQuadrant();
    static void ReduceLevel(TLevel* dst, const TLevel* src) {
        CMipmapTile<TLevel, Levels>::ReduceLevel(dst, src);
    }
    // The step from the 1-bit level 0 into the 8-bit level 1.
    static void ReduceBitLevel(TLevel* dst, const TBase* src);

    // As CMipmapTile::RebuildLevelsRect; level 1 takes the coverage of level 0.
    bool RebuildLevelsRect(int32_t x, int32_t y, int32_t w, int32_t h, int count);
    static void ReduceBitLevelRect(TLevel* dst, const TBase* src, int32_t x, int32_t y, int32_t w, int32_t h);
};

// The reduced levels that the mipmaps of the layers' and selections' tile grids keep.
inline constexpr int kGridReducedLevels = 7;

using CMangaMipmap32 = CMipmapTile<CImageTile<CImage32, 128, TBpp32, TBpp32>, kGridReducedLevels>;
using CMangaMipmap8 = CMipmapTile<CImageTile<CImage8, 128, TBpp8, TBpp8>, kGridReducedLevels>;
using CMangaMipmap1 = CMipmapTile2<CImageTile<CImage1, 128, TBpp1, TBpp8>,
                                   CImageTile<CImage8, 128, TBpp8, TBpp8>, kGridReducedLevels>;

extern template class CMipmapTile<CImageTile32, kGridReducedLevels>;
extern template class CMipmapTile<CImageTile8, kGridReducedLevels>;
extern template class CMipmapTile2<CImageTile1, CImageTile8, kGridReducedLevels>;

}  // namespace tavu
