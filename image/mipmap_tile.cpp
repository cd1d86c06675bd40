#include "image/mipmap_tile.h"

#include <algorithm>
#include <cstring>

#include "image/mipmap_reduce.h"
#include "image/parallel_for.h"
#include "image/simd_level.h"

namespace tavu {

namespace {

// Writes the value into the block (bx, by, w, h) of dst, which lies inside one tile.
template <class TGrid>
void FillBlock(TGrid* dst, int32_t bx, int32_t by, int w, int h, typename TGrid::Value value) {
    auto* tile = dst->GetOrCreateTileFast(bx >> 7, by >> 7);
    if (!tile) return;
    for (int y = 0; y < h; ++y) std::fill_n(TGrid::TileRow(tile, by + y) + (bx & 127), w, value);
}

// Copies a w x h block of results (rows of kHalfTile) into dst at (bx, by).
template <class TGrid>
void StoreBlock(TGrid* dst, int32_t bx, int32_t by, int w, int h, const typename TGrid::RowUnit* block) {
    auto* tile = dst->GetOrCreateTileFast(bx >> 7, by >> 7);
    if (!tile) return;
    for (int y = 0; y < h; ++y)
        std::memcpy(TGrid::TileRow(tile, by + y) + (bx & 127), block + y * kHalfTile,
                    size_t(w) * sizeof(*block));
}

// Source-driven step: every present source tile gives the 64 x 64 block at half its position,
// clipped to dst. A uniform tile fills its block with its value (a 1-bit tile with 255 or 0);
// otherwise the non-zero means are stored, a dst tile being created only for a block that has one.
template <class TDst, class TSrc, class TReduce>
void ReduceBySource(TDst* dst, const TSrc* src, TReduce reduce) {
    if (!dst || !src) return;
    dst->DeleteTiles();
    typename TDst::RowUnit block[kHalfTile * kHalfTile];
    for (int32_t r = 0; r < src->tilesDown; ++r) {
        for (int32_t c = 0; c < src->tilesAcross; ++c) {
            const auto* tile = src->tiles[int64_t(r) * src->tilesAcross + c];
            if (!tile) continue;
            const int64_t bx = int64_t(c) * kHalfTile, by = int64_t(r) * kHalfTile;
            if (bx >= int64_t(dst->width) || by >= int64_t(dst->height)) continue;
            const int w = int(std::min<int64_t>(kHalfTile, int64_t(dst->width) - bx));
            const int h = int(std::min<int64_t>(kHalfTile, int64_t(dst->height) - by));
            typename TSrc::Value v;
            if (tile->IsUniform(&v)) {
                if constexpr (TSrc::kIs1) v = v ? 255 : 0;
                if (v != 0) FillBlock(dst, int32_t(bx), int32_t(by), w, h, v);
                continue;
            }
            if (reduce(tile->pixels, block, kHalfTile, w, h))
                StoreBlock(dst, int32_t(bx), int32_t(by), w, h, block);
        }
    }
}

// Zeros over the whole 64 x 64 quadrant q of a tile but its first w x h results (w or h 0: all of it).
template <class TGrid>
void ZeroQuadrantBeyond(typename TGrid::Image* tile, int q, int w, int h) {
    auto* out = TGrid::TileRow(tile, (q >> 1) * kHalfTile) + (q & 1) * kHalfTile;
    for (int y = 0; y < kHalfTile; ++y) {
        auto* row = out + y * 128;
        const int keep = y < h ? w : 0;
        std::fill(row + keep, row + kHalfTile, typename TGrid::RowUnit(0));
    }
}

// Destination tile (k, j) of the step of ReduceBySource, from its four source tiles. The tile dst
// already has is written over in place; one that ends up holding only zeros is deleted, one that is
// missing is made only when a source tile gives it something. Every quadrant of a kept tile is
// written whole, so a tile made here is not cleared first: the quadrants before the one that made
// it are cleared, the rest written.
template <class TDst, class TSrc, class TReduce>
void ReduceDestinationTile(TDst* dst, const TSrc* src, int32_t k, int32_t j, TReduce reduce) {
    typename TDst::Image* tile = dst->GetTile(k, j);
    bool any = false;
    for (int q = 0; q < 4; ++q) {
        const int32_t c = 2 * k + (q & 1), r = 2 * j + (q >> 1);
        const auto* from = src->GetTile(c, r);
        const int64_t bx = int64_t(c) * kHalfTile, by = int64_t(r) * kHalfTile;
        int w = 0, h = 0;
        if (from && bx < int64_t(dst->width) && by < int64_t(dst->height)) {
            w = int(std::min<int64_t>(kHalfTile, int64_t(dst->width) - bx));
            h = int(std::min<int64_t>(kHalfTile, int64_t(dst->height) - by));
        }
        typename TSrc::Value v = 0;
        const bool uniform = w > 0 && from->IsUniform(&v);
        if constexpr (TSrc::kIs1) v = v ? 255 : 0;
        if (!tile) {
            // Nothing to keep yet: a missing tile is made by the first quadrant that has a value
            // other than 0.
            if (w == 0 || (uniform && v == 0)) continue;
            if (!uniform) {
                typename TDst::RowUnit block[kHalfTile * kHalfTile];
                if (!reduce(from->pixels, block, kHalfTile, w, h)) continue;
                tile = dst->CreateUnclearedTile(k, j);
                StoreBlock(dst, int32_t(bx), int32_t(by), w, h, block);
            } else {
                tile = dst->CreateUnclearedTile(k, j);
                FillBlock(dst, int32_t(bx), int32_t(by), w, h, v);
            }
            for (int before = 0; before < q; ++before) ZeroQuadrantBeyond<TDst>(tile, before, 0, 0);
            ZeroQuadrantBeyond<TDst>(tile, q, w, h);
            any = true;
            continue;
        }
        // An existing tile: the quadrant is written whole, zeros where nothing lands.
        const int32_t qx = (q & 1) * kHalfTile, qy = (q >> 1) * kHalfTile;
        auto* out = TDst::TileRow(tile, qy) + qx;
        if (w > 0 && uniform) {
            FillBlock(dst, int32_t(bx), int32_t(by), w, h, v);
            any |= v != 0;
        } else if (w > 0) {
            any |= reduce(from->pixels, out, 128, w, h);
        }
        ZeroQuadrantBeyond<TDst>(tile, q, w, h);
    }
    if (tile && !any) dst->DeleteTile(k, j);
}

// The same step as ReduceBySource, giving the same grid, worked out destination tile by tile so
// that the tile rows of dst can go to several threads (each dst tile has its own four source
// tiles).
template <class TDst, class TSrc, class TReduce>
void ReduceByDestination(TDst* dst, const TSrc* src, TReduce reduce) {
    if (!dst || !src) return;
    // The tiles the worker threads may make: those missing under which a source tile lies.
    const bool reserve = GetWorkerThreadCount() > 1;
    if (reserve) {
        int64_t missing = 0;
        for (int32_t j = 0; j < dst->tilesDown; ++j)
            for (int32_t k = 0; k < dst->tilesAcross; ++k)
                missing += !dst->GetTile(k, j) && (src->GetTile(2 * k, 2 * j) || src->GetTile(2 * k + 1, 2 * j) ||
                                                   src->GetTile(2 * k, 2 * j + 1) || src->GetTile(2 * k + 1, 2 * j + 1));
        TDst::ReserveTiles(missing);
    }
    ParallelFor(dst->tilesDown, [&](int32_t j) {
        for (int32_t k = 0; k < dst->tilesAcross; ++k) ReduceDestinationTile(dst, src, k, j, reduce);
    });
    if (reserve) TDst::EndTileReserve();
}

// The source-driven step is the rule; the vector levels take the destination-driven one, unless
// a grid is reduced into itself, where only the rule's order (emptied first) is defined.
template <class TDst, class TSrc, class TReduce>
void ReduceStep(TDst* dst, const TSrc* src, TReduce reduce) {
    if (GetSimdLevel() == TSimdLevel::Scalar ||
        static_cast<const void*>(dst) == static_cast<const void*>(src))
        ReduceBySource(dst, src, reduce);
    else
        ReduceByDestination(dst, src, reduce);
}

// Destination-driven step: each dst tile once, from its four source tiles, whole quadrants at a
// time. dst has just been emptied, so absent source tiles leave zeros.
template <class TDst, class TSrc, class TReduce>
void ReduceByQuadrant(TDst* dst, const TSrc* src, TReduce reduce) {
    for (int32_t j = 0; j < dst->tilesDown; ++j) {
        for (int32_t k = 0; k < dst->tilesAcross; ++k) {
            const typename TSrc::Image* quarter[4] = {
                src->GetTile(2 * k, 2 * j), src->GetTile(2 * k + 1, 2 * j), src->GetTile(2 * k, 2 * j + 1),
                src->GetTile(2 * k + 1, 2 * j + 1)};
            if (!quarter[0] && !quarter[1] && !quarter[2] && !quarter[3]) {
                dst->DeleteTile(k, j);
                continue;
            }
            auto* tile = dst->GetOrCreateTileFast(k, j);
            if (!tile) continue;
            for (int q = 0; q < 4; ++q) {
                if (!quarter[q]) continue;
                auto* out = TDst::TileRow(tile, (q >> 1) * kHalfTile) + (q & 1) * kHalfTile;
                reduce(quarter[q]->pixels, out, 128, kHalfTile, kHalfTile);
            }
        }
    }
}

template <class TGrid>
void ResizeFrom(TGrid* const* levels, int count, uint32_t w0, uint32_t h0) {
    for (int i = 1; i <= count; ++i) levels[i]->Resize(MipLevelExtent(w0, i), MipLevelExtent(h0, i));
}

}  // namespace

// --- Levels of the grid's own depth. ---

template <class TTile, int Levels>
CMipmapTile<TTile, Levels>::CMipmapTile() {
    levels[0] = nullptr;
    for (int i = 1; i <= Levels; ++i) levels[i] = new TTile();
}

template <class TTile, int Levels>
CMipmapTile<TTile, Levels>::~CMipmapTile() {
    for (int i = 1; i <= Levels; ++i) delete levels[i];
}

template <class TTile, int Levels>
bool CMipmapTile<TTile, Levels>::ResizeLevels() {
    if (levels[0]) ResizeFrom(levels, Levels, levels[0]->width, levels[0]->height);
    return true;
}

template <class TTile, int Levels>
void CMipmapTile<TTile, Levels>::ClearLevels() {
    if (!levels[0]) return;
    for (int i = 1; i <= Levels; ++i) levels[i]->DeleteTiles();
}

template <class TTile, int Levels>
void CMipmapTile<TTile, Levels>::ReduceLevel(TTile* dst, const TTile* src) {
    ReduceStep(dst, src, MeanReducer<TTile>());
}

template <class TTile, int Levels>
bool CMipmapTile<TTile, Levels>::RebuildLevels() {
    if (!levels[0]) return false;
    for (int i = 0; i < Levels; ++i) ReduceLevel(levels[i + 1], levels[i]);
    return true;
}

template <class TTile, int Levels>
void CMipmapTile<TTile, Levels>::ReduceLevel1Tile(int32_t column, int32_t row) {
    if (levels[0]) ReduceDestinationTile(levels[1], levels[0], column, row, MeanReducer<TTile>());
}

template <class TTile, int Levels>
bool CMipmapTile<TTile, Levels>::RebuildLevelsAbove1() {
    if (!levels[0]) return false;
    for (int i = 1; i < Levels; ++i) ReduceLevel(levels[i + 1], levels[i]);
    return true;
}

template <class TTile, int Levels>
bool CMipmapTile<TTile, Levels>::BuildLevelsByQuadrant() requires TTile::kIs8 {
    if (!levels[0]) return false;
    ResizeLevels();
    for (int i = 0; i < Levels; ++i) {
        const TTile* src = levels[i];
        // The test repeats the requires-clause: some compilers instantiate this body for every
        // depth when the class is instantiated explicitly.
        if constexpr (TTile::kIs8) {
            if (src->width >= 128 && src->height >= 128) {
                ReduceByQuadrant(levels[i + 1], src, ReduceTile8);
                continue;
            }
        }
        ReduceLevel(levels[i + 1], src);
    }
    return true;
}

// --- 1-bit level 0 with 8-bit levels. ---

template <class TBase, class TLevel, int Levels>
CMipmapTile2<TBase, TLevel, Levels>::CMipmapTile2() {
    levels[0] = nullptr;
    for (int i = 1; i <= Levels; ++i) levels[i] = new TLevel();
}

template <class TBase, class TLevel, int Levels>
CMipmapTile2<TBase, TLevel, Levels>::~CMipmapTile2() {
    for (int i = 1; i <= Levels; ++i) delete levels[i];
}

template <class TBase, class TLevel, int Levels>
bool CMipmapTile2<TBase, TLevel, Levels>::ResizeLevels() {
    if (level0) ResizeFrom(levels, Levels, level0->width, level0->height);
    return true;
}

template <class TBase, class TLevel, int Levels>
void CMipmapTile2<TBase, TLevel, Levels>::ClearLevels() {
    if (!level0) return;
    for (int i = 1; i <= Levels; ++i) levels[i]->DeleteTiles();
}

template <class TBase, class TLevel, int Levels>
void CMipmapTile2<TBase, TLevel, Levels>::ReduceBitLevel(TLevel* dst, const TBase* src) {
    ReduceStep(dst, src, ReduceTile1);
}

template <class TBase, class TLevel, int Levels>
bool CMipmapTile2<TBase, TLevel, Levels>::RebuildLevels() {
    if (!level0) return false;
    ReduceBitLevel(levels[1], level0);
    for (int i = 1; i < Levels; ++i) ReduceLevel(levels[i + 1], levels[i]);
    return true;
}

template <class TBase, class TLevel, int Levels>
void CMipmapTile2<TBase, TLevel, Levels>::ReduceLevel1Tile(int32_t column, int32_t row) {
    if (level0) ReduceDestinationTile(levels[1], level0, column, row, ReduceTile1);
}

template <class TBase, class TLevel, int Levels>
bool CMipmapTile2<TBase, TLevel, Levels>::RebuildLevelsAbove1() {
    if (!level0) return false;
    for (int i = 1; i < Levels; ++i) ReduceLevel(levels[i + 1], levels[i]);
    return true;
}

template <class TBase, class TLevel, int Levels>
bool CMipmapTile2<TBase, TLevel, Levels>::BuildLevelsByQuadrant() {
    if (!level0) return false;
    ResizeLevels();
    // Coverage is always built by quadrant, whatever the size of level 0.
    ReduceByQuadrant(levels[1], level0, ReduceTile1);
    for (int i = 1; i < Levels; ++i) {
        const TLevel* src = levels[i];
        if (src->width >= 128 && src->height >= 128)
            ReduceByQuadrant(levels[i + 1], src, ReduceTile8);
        else
            ReduceLevel(levels[i + 1], src);
    }
    return true;
}

template class CMipmapTile<CImageTile32, 7>;
template class CMipmapTile<CImageTile8, 7>;
template class CMipmapTile2<CImageTile1, CImageTile8, 7>;

}  // namespace tavu
