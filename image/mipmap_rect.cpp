// Rebuilding the reduced levels of a mipmap inside a changed rectangle only: the update after a
// brush stroke or a fill. Each level halves the rectangle, so a change costs about a third more
// than the change itself, whatever the size of the layer.

#include <algorithm>
#include <cstring>

#include "image/blit_clip.h"
#include "image/mipmap_reduce.h"
#include "image/mipmap_tile.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// Widens [x, x + w) to even edges and clips it to the grid; false when nothing is left.
template <class TGrid>
bool EvenRect(const TGrid& grid, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    NRECT r(*x, *y, *w, *h);
    if (!ClipRectToSize(int32_t(grid.width), int32_t(grid.height), &r)) return false;
    const int64_t x0 = r.x & ~1, y0 = r.y & ~1;
    const int64_t x1 = (r.Right() + 1) & ~int64_t(1), y1 = (r.Bottom() + 1) & ~int64_t(1);
    *x = int32_t(x0);
    *y = int32_t(y0);
    *w = std::max<int32_t>(int32_t(x1 - x0), 2);
    *h = std::max<int32_t>(int32_t(y1 - y0), 2);
    return true;
}

// The value of the 2 x 2 block at (x, y) of a source tile (x, y even, inside the tile).
template <class TSrc>
auto BlockValue(const typename TSrc::Image& tile, int32_t x, int32_t y) {
    if constexpr (TSrc::kIs1)
        return tile.GetCoverage2x2Fast(x, y);
    else
        return tile.GetAverage2x2Fast(x, y);
}

// Stores a w x h block of values at (bx, by) of dst, all inside one tile of dst; a block of zeros
// creates no tile.
template <class TDst, class TValue>
void StoreBlock(TDst* dst, int32_t bx, int32_t by, int32_t w, int32_t h, const TValue* block, bool uniform) {
    auto* tile = dst->GetTile(bx / kTileSide, by / kTileSide);
    if (!tile) {
        bool zero = true;
        for (int32_t i = 0; i < (uniform ? 1 : w * h) && zero; ++i) zero = block[uniform ? 0 : i] == 0;
        if (zero) return;
        tile = dst->GetOrCreateTile(bx / kTileSide, by / kTileSide);
        if (!tile) return;
    }
    for (int32_t j = 0; j < h; ++j) {
        auto* row = TDst::TileRow(tile, by + j) + (bx & (kTileSide - 1));
        for (int32_t i = 0; i < w; ++i) row[i] = uniform ? block[0] : block[j * kHalfTile + i];
    }
}

template <class TDst, class TSrc, class TReduce>
void ReduceRect(TDst* dst, const TSrc* src, int32_t x, int32_t y, int32_t w, int32_t h, TReduce reduce) {
    if (!dst || !src || !EvenRect(*src, &x, &y, &w, &h)) return;
    using DstValue = typename TDst::Value;
    if (int64_t(w) + h < 256) {
        for (int32_t by = y; by < y + h; by += 2)
            for (int32_t bx = x; bx < x + w; bx += 2) {
                const auto* tile = src->GetTile(bx / kTileSide, by / kTileSide);
                DstValue v = 0;
                if (tile) v = DstValue(BlockValue<TSrc>(*tile, bx & (kTileSide - 1), by & (kTileSide - 1)));
                dst->SetPixel(bx / 2, by / 2, v);
            }
        return;
    }
    NRECT r(x, y, w, h);
    r.AlignToGrid(kTileSide);
    DstValue block[kHalfTile * kHalfTile];
    for (int32_t ty = r.y / kTileSide; ty < int32_t(r.Bottom() / kTileSide) && ty < src->tilesDown; ++ty)
        for (int32_t tx = r.x / kTileSide; tx < int32_t(r.Right() / kTileSide) && tx < src->tilesAcross;
             ++tx) {
            const int64_t bx = int64_t(tx) * kHalfTile, by = int64_t(ty) * kHalfTile;
            if (bx >= int64_t(dst->width) || by >= int64_t(dst->height)) continue;
            const int32_t bw = int32_t(std::min<int64_t>(kHalfTile, int64_t(dst->width) - bx));
            const int32_t bh = int32_t(std::min<int64_t>(kHalfTile, int64_t(dst->height) - by));
            const auto* tile = src->GetTile(tx, ty);
            typename TSrc::Value u = 0;
            if (!tile || tile->IsUniform(&u)) {
                DstValue v = DstValue(u);
                if constexpr (TSrc::kIs1) v = u ? 255 : 0;
                StoreBlock(dst, int32_t(bx), int32_t(by), bw, bh, &v, true);
                continue;
            }
            reduce(tile->pixels, block, kHalfTile, bw, bh);
            StoreBlock(dst, int32_t(bx), int32_t(by), bw, bh, block, false);
        }
}

}  // namespace

template <class TTile, int Levels>
void CMipmapTile<TTile, Levels>::ReduceLevelRect(TTile* dst, const TTile* src, int32_t x, int32_t y,
                                                 int32_t w, int32_t h) {
    ReduceRect(dst, src, x, y, w, h, MeanReducer<TTile>());
}

template <class TTile, int Levels>
bool CMipmapTile<TTile, Levels>::RebuildLevelsRect(int32_t x, int32_t y, int32_t w, int32_t h, int count) {
    if (!levels[0]) return false;
    // Widened to even edges at every level, so the halved rectangle covers every changed pixel.
    for (int k = 0; k < std::min(count, Levels); ++k) {
        if (!EvenRect(*levels[k], &x, &y, &w, &h)) break;
        ReduceLevelRect(levels[k + 1], levels[k], x, y, w, h);
        x /= 2;
        y /= 2;
        w /= 2;
        h /= 2;
    }
    return true;
}

template <class TBase, class TLevel, int Levels>
void CMipmapTile2<TBase, TLevel, Levels>::ReduceBitLevelRect(TLevel* dst, const TBase* src, int32_t x,
                                                             int32_t y, int32_t w, int32_t h) {
    ReduceRect(dst, src, x, y, w, h, ReduceTile1);
}

template <class TBase, class TLevel, int Levels>
bool CMipmapTile2<TBase, TLevel, Levels>::RebuildLevelsRect(int32_t x, int32_t y, int32_t w, int32_t h,
                                                            int count) {
    if (!level0) return false;
    for (int k = 0; k < std::min(count, Levels); ++k) {
        if (k == 0) {
            if (!EvenRect(*level0, &x, &y, &w, &h)) break;
            ReduceBitLevelRect(levels[1], level0, x, y, w, h);
        } else {
            if (!EvenRect(*levels[k], &x, &y, &w, &h)) break;
            CMipmapTile<TLevel, Levels>::ReduceLevelRect(levels[k + 1], levels[k], x, y, w, h);
        }
        x /= 2;
        y /= 2;
        w /= 2;
        h /= 2;
    }
    return true;
}

template bool CMipmapTile<CImageTile32, 7>::RebuildLevelsRect(int32_t, int32_t, int32_t, int32_t, int);
template void CMipmapTile<CImageTile32, 7>::ReduceLevelRect(CImageTile32*, const CImageTile32*, int32_t,
                                                            int32_t, int32_t, int32_t);
template bool CMipmapTile<CImageTile8, 7>::RebuildLevelsRect(int32_t, int32_t, int32_t, int32_t, int);
template void CMipmapTile<CImageTile8, 7>::ReduceLevelRect(CImageTile8*, const CImageTile8*, int32_t, int32_t,
                                                           int32_t, int32_t);
template bool CMipmapTile2<CImageTile1, CImageTile8, 7>::RebuildLevelsRect(int32_t, int32_t, int32_t, int32_t,
                                                                           int);
template void CMipmapTile2<CImageTile1, CImageTile8, 7>::ReduceBitLevelRect(CImageTile8*, const CImageTile1*,
                                                                            int32_t, int32_t, int32_t,
                                                                            int32_t);

}  // namespace tavu
