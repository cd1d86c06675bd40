#include "image/tile_blit.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "image/blend_table.h"
#include "image/blit_clip.h"
#include "image/parallel_for.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"
#include "image/streaming_copy.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// The sides of a blit. A tiled side is reached tile by tile: the row loop walks bands of rows that
// stay inside one tile row of each tiled side and, within a band, chunks of columns that stay
// inside one tile of each, and runs the kernel straight on the tiles' own rows. Every kernel
// combines pixel i of its source with pixel i of its destination and nothing else, so cutting a
// row into chunks gives exactly the pixels of one kernel call over the whole row. Within a band
// the chunks are visited row after row, so a plain side is read and written in its own order.

template <class TGrid>
struct TTiledSide {
    static constexpr bool kTiled = true;
    using Grid = TGrid;
    using Unit = typename TGrid::RowUnit;
    TGrid* grid;
    int32_t Width() const { return int32_t(grid->width); }
    int32_t Height() const { return int32_t(grid->height); }
    bool Valid() const { return grid != nullptr; }
};

struct TNoGrid {
    using Image = void;
};

template <class TImage, class TUnit>
struct TPlainSide {
    static constexpr bool kTiled = false;
    using Grid = TNoGrid;
    using Unit = TUnit;
    TImage* image;
    int32_t Width() const { return image->width; }
    int32_t Height() const { return image->height; }
    bool Valid() const { return image != nullptr && image->pixels != nullptr; }
    TUnit* Row(int32_t y) const {
        return reinterpret_cast<TUnit*>(image->pixels) + image->RowOffset(y) / int64_t(sizeof(TUnit));
    }
};

using TImage32Side = TPlainSide<CImage32, uint32_t>;
using TImage8Side = TPlainSide<CImage8, uint8_t>;
using TImage8Source = TPlainSide<const CImage8, const uint8_t>;
using TImage32Source = TPlainSide<const CImage32, const uint32_t>;
using TImage1Source = TPlainSide<const CImage1, const uint8_t>;

constexpr int32_t kTileMask = kTileSide - 1;

// Source rows of absent tiles.
alignas(16) const uint32_t kZeroRow[kTileSide] = {};

// BltSpan32 with its body chosen once per blit instead of once per span.
struct TChosenSpan32 {
    TBltSpan32Body body;
    void operator()(const TBltInfo32& info, const uint32_t* s, int32_t sx, uint32_t* d, int32_t dx,
                    int32_t n) const {
        body(info, s + sx, d + dx, n);
    }
};

// Images from this size on are far larger than the caches.
constexpr int64_t kStreamBytes = int64_t(16) << 20;

// Pixels from `at` to the next tile boundary.
inline int32_t ToTileEnd(int32_t at) {
    return kTileSide - (at & kTileMask);
}

// The pieces of a band's rows between tile boundaries of either tiled side, with the tiles they
// lie in; a batch of them is walked row by row, so the destination is written in the order of
// its rows whatever the sides are.
template <class TDst, class TSrc>
struct TChunk {
    int32_t j0, n;
    const typename TSrc::Grid::Image* srcTile;
    typename TDst::Grid::Image* dstTile;
};

constexpr int kChunkBatch = 64;

// Walking row by row across a band reads each tile in steps of one tile row, many tiles at once,
// which the processor's own prefetching does not follow; the kernels ask for the same piece of a
// later row ahead of time.
constexpr int32_t kPrefetchRows = 2;

template <class TSide>
constexpr size_t kTileRowUnits = TSide::Grid::kTileRowBytes / sizeof(typename TSide::Unit);

// Asks the caches for pixels x to x + n - 1 of a row of the given depth.
template <int kBitsPerPixel, class TUnit>
inline void PrefetchRun(const TUnit* row, int32_t x, int32_t n) {
    const char* p = reinterpret_cast<const char*>(row);
    const size_t begin = size_t(x) * kBitsPerPixel / 8, end = (size_t(x + n) * kBitsPerPixel + 7) / 8;
    for (size_t at = begin & ~size_t(63); at < end; at += 64) __builtin_prefetch(p + at);
}

template <class TInfo, class TDst, class TSrc, class TKernel>
void RunBand(const TInfo& info, TDst dst, TSrc src, const TBltRect& b, int32_t i0, int32_t i1,
             bool skipAbsent, TKernel kernel) {
    using SrcUnit = const std::remove_const_t<typename TSrc::Unit>;
    using DstUnit = typename TDst::Unit;
    TChunk<TDst, TSrc> chunks[kChunkBatch];
    for (int32_t j0 = 0; j0 < b.width;) {
        int count = 0;
        while (count < kChunkBatch && j0 < b.width) {
            int32_t j1 = b.width;
            const int32_t sx = b.srcX + j0, dx = b.dstX + j0;
            if constexpr (TSrc::kTiled) j1 = std::min(j1, j0 + ToTileEnd(sx));
            if constexpr (TDst::kTiled) j1 = std::min(j1, j0 + ToTileEnd(dx));
            TChunk<TDst, TSrc>& c = chunks[count];
            c = {j0, j1 - j0, nullptr, nullptr};
            if constexpr (TSrc::kTiled) c.srcTile = src.grid->GetTile(sx >> 7, (b.srcY + i0) >> 7);
            if constexpr (TDst::kTiled) c.dstTile = dst.grid->GetTile(dx >> 7, (b.dstY + i0) >> 7);
            // Where zeros leave the destination as it is, an absent source tile is nothing to do.
            if (!(TSrc::kTiled && skipAbsent && !c.srcTile)) ++count;
            j0 = j1;
        }
        for (int32_t i = i0; i < i1; ++i) {
            const int32_t sy = b.srcY + i, dy = b.dstY + i;
            DstUnit* dstRow = nullptr;
            if constexpr (!TDst::kTiled) dstRow = dst.Row(dy);
            SrcUnit* srcRow = nullptr;
            if constexpr (!TSrc::kTiled) srcRow = src.Row(sy);
            for (int k = 0; k < count; ++k) {
                TChunk<TDst, TSrc>& c = chunks[k];
                const int32_t sx = b.srcX + c.j0, dx = b.dstX + c.j0;
                SrcUnit* srcAt;
                int32_t srcOff;
                if constexpr (TSrc::kTiled) {
                    srcAt =
                        c.srcTile ? TSrc::Grid::TileRow(c.srcTile, sy) : reinterpret_cast<SrcUnit*>(kZeroRow);
                    srcOff = sx & kTileMask;
                    if (c.srcTile && i + kPrefetchRows < i1)
                        PrefetchRun<TSrc::Grid::kBitsPerPixel>(srcAt + kPrefetchRows * kTileRowUnits<TSrc>,
                                                               srcOff, c.n);
                } else {
                    srcAt = srcRow;
                    srcOff = sx;
                }
                if constexpr (TDst::kTiled) {
                    // Another chunk of this tile (a source tile boundary splits it) or an earlier
                    // row may have created it since the batch was gathered.
                    if (!c.dstTile) c.dstTile = dst.grid->GetTile(dx >> 7, dy >> 7);
                }
                if constexpr (!TDst::kTiled) {
                    kernel(info, srcAt, srcOff, dstRow, dx, c.n);
                } else if (c.dstTile) {
                    DstUnit* dstAt = TDst::Grid::TileRow(c.dstTile, dy);
                    if (i + kPrefetchRows < i1)
                        PrefetchRun<TDst::Grid::kBitsPerPixel>(dstAt + kPrefetchRows * kTileRowUnits<TDst>,
                                                               dx & kTileMask, c.n);
                    kernel(info, srcAt, srcOff, dstAt, dx & kTileMask, c.n);
                } else {
                    // An absent destination tile reads as zeros and is created only for a non-zero
                    // result; being new, it takes the whole scratch row, zeros around the chunk.
                    constexpr size_t kRowBytes = TDst::Grid::kTileRowBytes;
                    alignas(16) DstUnit scratch[kRowBytes / sizeof(DstUnit)];
                    std::memset(scratch, 0, kRowBytes);
                    kernel(info, srcAt, srcOff, scratch, dx & kTileMask, c.n);
                    uint8_t bits = 0;
                    for (size_t k2 = 0; k2 < kRowBytes; ++k2)
                        bits |= reinterpret_cast<const uint8_t*>(scratch)[k2];
                    if (!bits) continue;
                    c.dstTile = dst.grid->GetOrCreateTileFast(dx >> 7, dy >> 7);
                    if (c.dstTile) std::memcpy(TDst::Grid::TileRow(c.dstTile, dy), scratch, kRowBytes);
                }
            }
        }
    }
}

// The one row loop of every blit: rows in bands that stay inside one tile row of each tiled side.
// The skip test depends only on the source's tile row, so it is made once per band with the
// arguments it would have for each of its rows.
template <class TInfo, class TDst, class TSrc, class TKernel>
bool RunRows(const TInfo& info, TDst dst, int32_t dx, int32_t dy, TSrc src, int32_t sx, int32_t sy, int32_t w,
             int32_t h, bool tracked, TKernel kernel, bool skipAbsent = false) {
    NRECT& update = GetBltUpdateRect();
    if (tracked) update.Clear();
    if (!dst.Valid() || !src.Valid()) return false;
    if constexpr (TDst::kTiled && TSrc::kTiled) {
        if (static_cast<const void*>(dst.grid) == static_cast<const void*>(src.grid)) return false;
    }
    TBltRect b{sx, sy, w, h, dx, dy};
    if (!ClipBltRect(src.Width(), src.Height(), dst.Width(), dst.Height(), &b)) return false;
    bool maySkip = false;
    if constexpr (TSrc::kTiled) maySkip = BlendModeSkipsEmptySource(info.mode);
    int32_t firstRow = -1, lastRow = -1;
    for (int32_t i0 = 0; i0 < b.height;) {
        int32_t i1 = b.height;
        if constexpr (TSrc::kTiled) i1 = std::min(i1, i0 + ToTileEnd(b.srcY + i0));
        if constexpr (TDst::kTiled) i1 = std::min(i1, i0 + ToTileEnd(b.dstY + i0));
        bool process = true;
        if constexpr (TSrc::kTiled)
            process = !maySkip || src.grid->HasTilesInRowSpan(b.srcX, b.srcY + i0, b.width);
        if (process) {
            RunBand(info, dst, src, b, i0, i1, skipAbsent, kernel);
            if (firstRow < 0) firstRow = b.dstY + i0;
            lastRow = b.dstY + i1 - 1;
        }
        i0 = i1;
    }
    // The same rectangle as uniting (dx, row) and (dx + w + 1, row) for every processed row.
    if (tracked && firstRow >= 0) update = NRECT(b.dstX, firstRow, b.width + 2, lastRow - firstRow + 1);
    return true;
}

}  // namespace

namespace {

// A copy of tiles into an image far larger than the caches, tile by tile: each tile's rows are read
// in the order they lie in memory and written to the image without being read first, a whole
// piece of a tile row at a time. Bands of tile rows go to the worker threads (each writes rows of
// its own). Tracked as RunRows tracks a copy: every row of the clipped rectangle is processed.
bool CopyTilesToImageStreaming(CImage32* dst, int32_t dx, int32_t dy, CImageTile32* src, int32_t sx, int32_t sy,
                               int32_t w, int32_t h) {
    NRECT& update = GetBltUpdateRect();
    update.Clear();
    if (!dst || !dst->pixels || !src) return false;
    TBltRect b{sx, sy, w, h, dx, dy};
    if (!ClipBltRect(int32_t(src->width), int32_t(src->height), dst->width, dst->height, &b)) return false;
    // The tile rows the rectangle's source rows touch, each a band.
    const int32_t firstBand = b.srcY >> 7, lastBand = (b.srcY + b.height - 1) >> 7;
    ParallelFor(lastBand - firstBand + 1, [&](int32_t k) {
        const int32_t band = firstBand + k;
        const int32_t y0 = std::max(b.srcY, band * kTileSide),
                      y1 = std::min(b.srcY + b.height, (band + 1) * kTileSide);
        for (int32_t x0 = b.srcX; x0 < b.srcX + b.width;) {
            const int32_t x1 = std::min(b.srcX + b.width, (x0 | kTileMask) + 1);
            const CImage32* tile = src->GetTile(x0 >> 7, band);
            for (int32_t y = y0; y < y1; ++y) {
                const uint32_t* from = tile ? CImageTile32::TileRow(tile, y) + (x0 & kTileMask) : kZeroRow;
                CopyRowStreaming(dst->GetPixelPtr(b.dstX + (x0 - b.srcX), b.dstY + (y - b.srcY)), from, x1 - x0);
            }
            x0 = x1;
        }
        // The rows are another thread's to read after this band.
        FinishStreamingCopies();
    });
    update = NRECT(b.dstX, b.dstY, b.width + 2, b.height);
    return true;
}

}  // namespace

bool BltTileRect32ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile32* src,
                            int32_t sx, int32_t sy, int32_t w, int32_t h) {
    if (info.mode == 0 && dst && dst->BlockBytes() >= kStreamBytes)
        return CopyTilesToImageStreaming(dst, dx, dy, src, sx, sy, w, h);
    return RunRows(info, TImage32Side{dst}, dx, dy, TTiledSide<CImageTile32>{src}, sx, sy, w, h, true,
                   TChosenSpan32{ChooseBltSpan32(info)}, BltSpan32KeepsDestinationUnderZero(info.mode));
}

bool BltTileRect8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage32Side{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h, true,
                   BltSpan8To32);
}

bool BltTileRect1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage32Side{dst}, dx, dy, TTiledSide<CImageTile1>{src}, sx, sy, w, h, true,
                   BltSpan1To32);
}

bool BltTileRect8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile32>{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h,
                   true, BltSpan8To32);
}

bool BltTileRect8ToTile8Tracked(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy,
                                CImageTile8* src, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile8>{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h,
                   true, BltSpan8);
}

bool BltImageRect8ToTile8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, const CImage8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile8>{dst}, dx, dy, TImage8Source{src}, sx, sy, w, h, true,
                   BltSpan8);
}

bool BltImageRect32ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy,
                            const CImage32* src, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile32>{dst}, dx, dy, TImage32Source{src}, sx, sy, w, h, true,
                   TChosenSpan32{ChooseBltSpan32(info)});
}

bool BltImageRect1ToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage1* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile1>{dst}, dx, dy, TImage1Source{src}, sx, sy, w, h, true,
                   BltSpan1);
}

bool BltTileRect32ToTile32(CImageTile32* dst, const TBltInfo32& info, int32_t dx, int32_t dy,
                           CImageTile32* src, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile32>{dst}, dx, dy, TTiledSide<CImageTile32>{src}, sx, sy, w, h,
                   false, TChosenSpan32{ChooseBltSpan32(info)},
                   BltSpan32KeepsDestinationUnderZero(info.mode));
}

bool BltTileRect8ToTile8(CImageTile8* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile8* src,
                         int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile8>{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h,
                   false, BltSpan8);
}

bool BltTileRect1ToTile1(CImageTile1* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile1* src,
                         int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile1>{dst}, dx, dy, TTiledSide<CImageTile1>{src}, sx, sy, w, h,
                   false, BltSpan1);
}

bool BltImageRect8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, const CImage8* src,
                            int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage32Side{dst}, dx, dy, TImage8Source{src}, sx, sy, w, h, false, BltSpan8To32);
}

// Whole forms: the source rectangle (0, 0, source width, source height). A null source leaves
// the rectangle forms to refuse the call.

namespace {
template <class T>
int32_t W(const T* image) {
    return image ? int32_t(image->width) : 0;
}
template <class T>
int32_t H(const T* image) {
    return image ? int32_t(image->height) : 0;
}
}  // namespace

bool BltTile32ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile32* src) {
    return BltTileRect32ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool CopyTilesToImage32(CImage32* image, int32_t x, int32_t y, CImageTile32* grid) {
    return BltTileRect32ToImage32(TBltInfo32(), image, x, y, grid, 0, 0, W(grid), H(grid));
}
bool BltTile8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src) {
    return BltTileRect8ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltTile1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src) {
    return BltTileRect1ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltTile8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* src) {
    return BltTileRect8ToTile32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltTile8ToTile8Tracked(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy,
                            CImageTile8* src) {
    return BltTileRect8ToTile8Tracked(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltImage8ToTile8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, const CImage8* src) {
    return BltImageRect8ToTile8(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltImage32ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy,
                        const CImage32* src) {
    return BltImageRect32ToTile32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltImage1ToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage1* src) {
    return BltImageRect1ToTile1(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltImage8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, const CImage8* src) {
    return BltImageRect8ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}

bool BltTiles8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return BltTileRect8ToImage32(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTiles8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src) {
    return BltTile8ToImage32(info, dst, dx, dy, src);
}
bool BltTiles1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return BltTileRect1ToImage32(info, dst, dx, dy, src, sx, sy, w, h);
}
bool BltTiles1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src) {
    return BltTile1ToImage32(info, dst, dx, dy, src);
}

bool BltTiles1ToTiles32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile1* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile32>{dst}, dx, dy, TTiledSide<CImageTile1>{src}, sx, sy, w, h,
                   true, BltSpan1To32);
}
bool BltTiles1ToTiles32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile1* src) {
    return BltTiles1ToTiles32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}

bool BltTiles32ToTiles8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, CImageTile32* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile8>{dst}, dx, dy, TTiledSide<CImageTile32>{src}, sx, sy, w, h,
                   true, BltSpan32To8);
}
bool BltTiles32ToTiles8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, CImageTile32* src) {
    return BltTiles32ToTiles8(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}

bool BltImage8RectToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, const CImage8* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile32>{dst}, dx, dy, TImage8Source{src}, sx, sy, w, h, true,
                   BltSpan8To32);
}
bool BltImage8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, const CImage8* src) {
    return BltImage8RectToTile32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}

bool BltTile8RectToImage8(const TBltInfo8& info, CImage8* dst, int32_t dx, int32_t dy, CImageTile8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage8Side{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h, true, BltSpan8);
}
bool BltTile8ToImage8(const TBltInfo8& info, CImage8* dst, int32_t dx, int32_t dy, CImageTile8* src) {
    return BltTile8RectToImage8(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}

bool BltImage8RectToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile1>{dst}, dx, dy, TImage8Source{src}, sx, sy, w, h, true,
                   BltSpan8To1);
}
bool BltImage8ToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage8* src) {
    return BltImage8RectToTile1(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}

bool BltTiles8ToTiles1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, CImageTile8* src,
                       int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile1>{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h,
                   true, BltSpan8To1);
}

}  // namespace tavu
