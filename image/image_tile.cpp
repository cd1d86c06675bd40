#include "image/image_tile.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "image/blit_clip.h"
#include "image/parallel_for.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"
#include "image/zero_block.h"

namespace tavu {

namespace {

// First and last set bit of a 1-bit tile row among its first `valid` pixels; false when none.
template <size_t Bytes>
bool BitRowExtent(const uint8_t* row, int valid, int* first, int* last) {
    int lo = -1, hi = -1;
    for (size_t i = 0; i < Bytes; ++i) {
        uint32_t b = row[i];
        const int base = int(i) * 8;
        if (base >= valid) break;
        if (valid - base < 8) b &= (1u << (valid - base)) - 1;
        if (!b) continue;
        if (lo < 0) lo = base + std::countr_zero(b);
        hi = base + 31 - std::countl_zero(b);
    }
    if (lo < 0) return false;
    *first = lo;
    *last = hi;
    return true;
}

template <class T>
bool ValueRowExtent(const T* row, int valid, int* first, int* last) {
    int lo = 0;
    while (lo < valid && row[lo] == 0) ++lo;
    if (lo == valid) return false;
    int hi = valid - 1;
    while (row[hi] == 0) --hi;
    *first = lo;
    *last = hi;
    return true;
}

// A new tile of `size` pixels square. A tile that cannot be made ends the operation that wanted it
// (std::bad_alloc): going on without it would lose the pixels meant for it while the operation
// reports success.
template <class TImage>
TImage* NewTile(int32_t size) {
    TImage* tile = new TImage();
    if (!tile->ResizeAsTile(size) || !tile->pixels) {
        delete tile;
        throw std::bad_alloc();
    }
    return tile;
}

// Tiles that grids gave up, kept for the next tile a grid makes: a brush empties its stroke
// buffers after every stroke and fills them again in the next, and tiles freed and taken again from
// the system cost a page fault for every 4 KB each time. A few megabytes of each depth are kept;
// the rest is freed. Grids on several threads may take and give at once.
template <class TImage>
class CTilePool {
public:
    // The list holds its whole limit from the start: giving a tile back happens while grids are
    // destroyed, often because memory ran out, and must never need memory itself.
    explicit CTilePool(size_t limit) : limit_(limit) { free_.reserve(limit); }

    TImage* Take() {
        std::lock_guard<std::mutex> lock(lock_);
        if (free_.empty()) return nullptr;
        TImage* tile = free_.back();
        free_.pop_back();
        return tile;
    }

    // Makes tiles of `size` pixels square until `count` are free (at most a step beyond the limit
    // at a time is kept after Trim).
    void Reserve(int64_t count, int32_t size) {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(lock_);
                if (int64_t(free_.size()) >= count) return;
            }
            TImage* tile = NewTile<TImage>(size);
            std::lock_guard<std::mutex> lock(lock_);
            free_.push_back(tile);
        }
    }

    int64_t Count() {
        std::lock_guard<std::mutex> lock(lock_);
        return int64_t(free_.size());
    }
    int64_t Limit() const { return int64_t(limit_); }

    // Frees the free tiles beyond `keep` (the limit when none is given).
    void Trim(size_t keep = SIZE_MAX) {
        keep = std::min(keep, limit_);
        std::vector<TImage*> surplus;
        {
            std::lock_guard<std::mutex> lock(lock_);
            while (free_.size() > keep) {
                surplus.push_back(free_.back());
                free_.pop_back();
            }
        }
        for (TImage* tile : surplus) delete tile;
    }

    // A tile of `size` pixels square with its pixels is kept; any other is freed.
    void Give(TImage* tile, int32_t size) {
        if (!tile) return;
        if (tile->pixels && tile->width == size && tile->height == size) {
            std::lock_guard<std::mutex> lock(lock_);
            if (free_.size() < limit_) {
                free_.push_back(tile);
                return;
            }
        }
        delete tile;
    }

private:
    std::mutex lock_;
    std::vector<TImage*> free_;
    size_t limit_;
};

constexpr size_t kPooledBytes = size_t(4) << 20;
// A grid with fewer tile slots than this is copied on the calling thread alone.
constexpr int64_t kCopySlotsPerThread = 64;

}  // namespace

#define TILE_TEMPLATE template <class TImage, int TileSize, class TPixel, class TPixel2>
#define TILE_CLASS CImageTile<TImage, TileSize, TPixel, TPixel2>

namespace {

// The pool of the grid class's tiles; never destroyed, so that grids destroyed at exit may still
// give their tiles back.
TILE_TEMPLATE
CTilePool<TImage>& PoolOf(const TILE_CLASS*) {
    static auto* pool = new CTilePool<TImage>(kPooledBytes / TILE_CLASS::kTileBytes);
    return *pool;
}

}  // namespace

TILE_TEMPLATE
void TILE_CLASS::ReserveTiles(int64_t count) {
    PoolOf(static_cast<const TILE_CLASS*>(nullptr)).Reserve(count, TileSize);
}

TILE_TEMPLATE
void TILE_CLASS::EndTileReserve() {
    PoolOf(static_cast<const TILE_CLASS*>(nullptr)).Trim();
}

TILE_TEMPLATE
void TILE_CLASS::FreeSpareTiles() {
    PoolOf(static_cast<const TILE_CLASS*>(nullptr)).Trim(0);
}

TILE_TEMPLATE
int64_t TILE_CLASS::SpareTileCount() {
    return PoolOf(static_cast<const TILE_CLASS*>(nullptr)).Count();
}

TILE_TEMPLATE
int64_t TILE_CLASS::SpareTileLimit() {
    return PoolOf(static_cast<const TILE_CLASS*>(nullptr)).Limit();
}

TILE_TEMPLATE
void TILE_CLASS::Release() {
    DeleteTiles();
    delete[] tiles;
    std::free(rowBuffer);
    tiles = nullptr;
    rowBuffer = nullptr;
    width = height = 0;
    tilesAcross = tilesDown = tileSlots = 0;
}

TILE_TEMPLATE
bool TILE_CLASS::Resize(int32_t w, int32_t h) {
    DeleteTiles();
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (uint32_t(w) == width && uint32_t(h) == height) return true;
    Release();
    const int64_t across = (int64_t(w) + kTileMask) >> kTileShift;
    const int64_t down = (int64_t(h) + kTileMask) >> kTileShift;
    const int64_t slots = across * down;
    if (slots > INT32_MAX) return false;
    // Memory running out throws (see CreateTile), with the grid left 0 x 0.
    if (slots > 0) tiles = new TImage*[size_t(slots)]();
    const size_t bufferBytes = size_t(across) * kTileRowBytes;
    if (bufferBytes > 0) {
        rowBuffer = static_cast<uint8_t*>(std::calloc(bufferBytes, 1));
        if (!rowBuffer) {
            Release();
            throw std::bad_alloc();
        }
    }
    width = uint32_t(w);
    height = uint32_t(h);
    tilesAcross = int32_t(across);
    tilesDown = int32_t(down);
    tileSlots = int32_t(slots);
    return true;
}

TILE_TEMPLATE
void TILE_CLASS::DeleteTiles() {
    for (int32_t i = 0; i < tileSlots; ++i) {
        PoolOf(this).Give(tiles[i], TileSize);
        tiles[i] = nullptr;
    }
}

TILE_TEMPLATE
TImage* TILE_CLASS::DetachTile(int32_t column, int32_t row) {
    if (uint32_t(column) >= uint32_t(tilesAcross) || uint32_t(row) >= uint32_t(tilesDown)) return nullptr;
    return std::exchange(tiles[int64_t(row) * tilesAcross + column], nullptr);
}

TILE_TEMPLATE
void TILE_CLASS::DeleteTile(int32_t column, int32_t row) {
    PoolOf(this).Give(DetachTile(column, row), TileSize);
}

TILE_TEMPLATE
void TILE_CLASS::FreeTile(int32_t column, int32_t row) {
    delete DetachTile(column, row);
}

TILE_TEMPLATE
TImage* TILE_CLASS::CreateTile(int64_t index, bool clear) {
    TImage* tile = PoolOf(this).Take();
    if (!tile) tile = NewTile<TImage>(TileSize);
    if (clear) std::memset(tile->pixels, 0, kTileBytes);
    tiles[index] = tile;
    return tile;
}

TILE_TEMPLATE
bool TILE_CLASS::HasTiles() const {
    for (int32_t i = 0; i < tileSlots; ++i)
        if (tiles[i]) return true;
    return false;
}

TILE_TEMPLATE
int32_t TILE_CLASS::CountTiles() const {
    int32_t n = 0;
    for (int32_t i = 0; i < tileSlots; ++i) n += tiles[i] != nullptr;
    return n;
}

TILE_TEMPLATE
void TILE_CLASS::AppendTileBlocks(std::vector<const void*>* out) const {
    for (int32_t i = 0; i < tileSlots; ++i)
        if (tiles[i] && tiles[i]->pixels) out->push_back(tiles[i]->pixels);
}

TILE_TEMPLATE
bool TILE_CLASS::TileRowHasTiles(int32_t y) const {
    if (uint32_t(y) >= height) return false;
    TImage* const* row = tiles + int64_t(y >> kTileShift) * tilesAcross;
    for (int32_t c = 0; c < tilesAcross; ++c)
        if (row[c]) return true;
    return false;
}

TILE_TEMPLATE
bool TILE_CLASS::HasTilesInRowSpan(int32_t x, int32_t y, int32_t len) const {
    if (x == 0 && int64_t(len) == int64_t(width)) return TileRowHasTiles(y);
    if (uint32_t(y) >= height || tilesAcross == 0) return false;
    const int64_t last =
        std::min<int64_t>(std::max<int64_t>(0, int64_t(x) + len) >> kTileShift, tilesAcross - 1);
    const int64_t first = std::min<int64_t>(std::max<int64_t>(0, x) >> kTileShift, tilesAcross - 1);
    TImage* const* row = tiles + int64_t(y >> kTileShift) * tilesAcross;
    for (int64_t c = first; c <= last; ++c)
        if (row[c]) return true;
    return false;
}

TILE_TEMPLATE
bool TILE_CLASS::ClampRowSpan(int32_t x, int32_t y, int32_t len, int32_t* first, int32_t* last) const {
    int64_t sx = x, n = len;
    if (sx < 0) {
        n += sx;
        if (n < 1) return false;
        sx = 0;
    }
    if (sx + n >= int64_t(width)) n = int64_t(width) - sx;
    if (uint32_t(y) >= height || n < 1) return false;
    // The end column comes from x + len, not x + len - 1: a span ending on a tile boundary also
    // passes the next column through the buffer unchanged.
    *first = int32_t(sx >> kTileShift);
    *last = int32_t(std::min<int64_t>((sx + n) >> kTileShift, tilesAcross - 1));
    return true;
}

TILE_TEMPLATE
bool TILE_CLASS::ReadRowSpan(RowUnit* buffer, int32_t x, int32_t y, int32_t len) const {
    int32_t first, last;
    if (!buffer || !ClampRowSpan(x, y, len, &first, &last)) return false;
    TImage* const* row = tiles + int64_t(y >> kTileShift) * tilesAcross;
    const size_t offset = size_t(y & kTileMask) * kTileRowBytes;
    uint8_t* out = reinterpret_cast<uint8_t*>(buffer) + size_t(first) * kTileRowBytes;
    bool any = false;
    for (int32_t c = first; c <= last; ++c, out += kTileRowBytes) {
        if (const TImage* tile = row[c]) {
            std::memcpy(out, reinterpret_cast<const uint8_t*>(tile->pixels) + offset, kTileRowBytes);
            any = true;
        } else {
            std::memset(out, 0, kTileRowBytes);
        }
    }
    return any;
}

TILE_TEMPLATE
bool TILE_CLASS::WriteRowSpan(const RowUnit* buffer, int32_t x, int32_t y, int32_t len) {
    int32_t first, last;
    if (!buffer || !ClampRowSpan(x, y, len, &first, &last)) return false;
    const int64_t rowStart = int64_t(y >> kTileShift) * tilesAcross;
    const size_t offset = size_t(y & kTileMask) * kTileRowBytes;
    const uint8_t* in = reinterpret_cast<const uint8_t*>(buffer) + size_t(first) * kTileRowBytes;
    bool any = false;
    for (int32_t c = first; c <= last; ++c, in += kTileRowBytes) {
        TImage* tile = tiles[rowStart + c];
        if (!tile) {
            if (IsZeroBlock(in, kTileRowBytes)) continue;
            tile = CreateTile(rowStart + c);
            if (!tile) continue;
        }
        std::memcpy(reinterpret_cast<uint8_t*>(tile->pixels) + offset, in, kTileRowBytes);
        any = true;
    }
    return any;
}

TILE_TEMPLATE
bool TILE_CLASS::FillRectOp(const FillInfo& info, int32_t x, int32_t y, int32_t w, int32_t h) {
    NRECT r(x, y, w, h);
    if (!ClipRectToSize(int32_t(width), int32_t(height), &r)) return false;
    auto fill = [&info](RowUnit* row, int32_t at, int32_t n) {
        if constexpr (kIs32)
            FillSpan32(info, row, at, n);
        else if constexpr (kIs8)
            FillSpan8(info, row, at, n);
        else
            FillSpan1(info, row, at, n);
    };
    // Tile by tile on the tiles' own rows: the fill kernels change each pixel on its own, so this
    // equals filling whole rows through the row buffer, tile creation included, with only one
    // tile in use at a time.
    const int32_t right = r.x + r.width, bottom = r.y + r.height;
    for (int32_t y0 = r.y; y0 < bottom;) {
        const int32_t y1 = std::min(bottom, (y0 | kTileMask) + 1);
        for (int32_t x0 = r.x; x0 < right;) {
            const int32_t x1 = std::min(right, (x0 | kTileMask) + 1);
            const int32_t column = x0 >> kTileShift, at = x0 & kTileMask, n = x1 - x0;
            TImage* tile = tiles[int64_t(y0 >> kTileShift) * tilesAcross + column];
            for (int32_t row = y0; row < y1; ++row) {
                if (tile) {
                    fill(TileRow(tile, row), at, n);
                    continue;
                }
                // An absent tile reads as zeros and is created only for a non-zero result.
                alignas(16) RowUnit scratch[kTileRowBytes / sizeof(RowUnit)];
                std::memset(scratch, 0, kTileRowBytes);
                fill(scratch, at, n);
                if (IsZeroBlock(reinterpret_cast<const uint8_t*>(scratch), kTileRowBytes)) continue;
                tile = CreateTile(int64_t(row >> kTileShift) * tilesAcross + column);
                if (tile) std::memcpy(TileRow(tile, row), scratch, kTileRowBytes);
            }
            x0 = x1;
        }
        y0 = y1;
    }
    return true;
}

TILE_TEMPLATE
bool TILE_CLASS::Fill(Value value) {
    bool ok = true;
    for (int32_t i = 0; i < tileSlots; ++i) {
        TImage* tile = tiles[i] ? tiles[i] : CreateTile(i);
        if (tile)
            tile->Fill(value);
        else
            ok = false;
    }
    return ok;
}

TILE_TEMPLATE
void TILE_CLASS::TakeFrom(CImageTile& other) {
    if (&other == this) return;
    Release();
    width = other.width;
    height = other.height;
    rowBuffer = other.rowBuffer;
    tiles = other.tiles;
    tilesAcross = other.tilesAcross;
    tilesDown = other.tilesDown;
    tileSlots = other.tileSlots;
    other.rowBuffer = nullptr;
    other.tiles = nullptr;
    other.width = other.height = 0;
    other.tilesAcross = other.tilesDown = other.tileSlots = 0;
}

TILE_TEMPLATE
bool TILE_CLASS::Copy(const CImageTile& source) {
    if (&source == this) return true;
    if (!Resize(int32_t(source.width), int32_t(source.height))) return false;
    // A grid the size of a page is many times the caches and the copy is bound by memory (and, for
    // memory the process has not touched before, by the system's work of mapping it): stretches of
    // tile slots go to the worker threads. Each slot is written by one thread only.
    std::atomic<bool> ok{true};
    const bool parallel = GetWorkerThreadCount() > 1 && tileSlots >= 2 * kCopySlotsPerThread;
    if (parallel) ReserveTiles(source.CountTiles());
    ParallelRanges(tileSlots, kCopySlotsPerThread, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i) {
            const TImage* from = source.tiles[i];
            if (!from) continue;
            if (TImage* tile = CreateTile(i, false))
                std::memcpy(tile->pixels, from->pixels, kTileBytes);
            else
                ok = false;
        }
    });
    return ok;
}

TILE_TEMPLATE
NRECT TILE_CLASS::GetTileBounds() const {
    int32_t c0 = INT32_MAX, r0 = INT32_MAX, c1 = -1, r1 = -1;
    for (int32_t r = 0; r < tilesDown; ++r) {
        TImage* const* row = tiles + int64_t(r) * tilesAcross;
        for (int32_t c = 0; c < tilesAcross; ++c) {
            if (!row[c]) continue;
            c0 = std::min(c0, c);
            c1 = std::max(c1, c);
            r0 = std::min(r0, r);
            r1 = std::max(r1, r);
        }
    }
    if (c1 < 0) return NRECT();
    // As if every tile's top-left pixel and the pixel diagonally past its bottom-right corner
    // were united one by one.
    return NRECT(c0 * TileSize, r0 * TileSize, (c1 - c0 + 1) * TileSize + 1, (r1 - r0 + 1) * TileSize + 1);
}

TILE_TEMPLATE
NRECT TILE_CLASS::GetPixelBounds() const {
    // The union of each present tile's own bounds of non-zero pixels inside the image; a tile
    // that adds nothing (all zeros, or wholly inside the bounds found so far) is passed over whole.
    int64_t left = INT64_MAX, top = INT64_MAX, right = -1, bottom = -1;
    for (int32_t r = 0; r < tilesDown; ++r) {
        const int64_t y0 = int64_t(r) * TileSize;
        const int validRows = int(std::min<int64_t>(TileSize, int64_t(height) - y0));
        for (int32_t c = 0; c < tilesAcross; ++c) {
            const TImage* tile = tiles[int64_t(r) * tilesAcross + c];
            if (!tile) continue;
            const int64_t x0 = int64_t(c) * TileSize;
            const int validCols = int(std::min<int64_t>(TileSize, int64_t(width) - x0));
            if (x0 >= left && x0 + validCols - 1 <= right && y0 >= top && y0 + validRows - 1 <= bottom)
                continue;
            const NRECT own = GetTilePixelBounds(c, r);
            if (own.IsEmpty()) continue;
            left = std::min<int64_t>(left, own.x);
            right = std::max<int64_t>(right, own.Right() - 1);
            top = std::min<int64_t>(top, own.y);
            bottom = std::max<int64_t>(bottom, own.Bottom() - 1);
        }
    }
    if (right < 0) return NRECT();
    return NRECT(int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1));
}

TILE_TEMPLATE
NRECT TILE_CLASS::GetTilePixelBounds(int32_t column, int32_t row) const {
    const TImage* tile = GetTile(column, row);
    if (!tile) return NRECT();
    const int64_t x0 = int64_t(column) * TileSize, y0 = int64_t(row) * TileSize;
    const int validRows = int(std::min<int64_t>(TileSize, int64_t(height) - y0));
    const int validCols = int(std::min<int64_t>(TileSize, int64_t(width) - x0));
    int left = TileSize, right = -1, top = -1, bottom = -1;
    for (int ty = 0; ty < validRows; ++ty) {
        int first, last;
        const RowUnit* p = TileRow(tile, ty);
        bool hit;
        if constexpr (kIs1)
            hit = BitRowExtent<kTileRowBytes>(p, validCols, &first, &last);
        else
            hit = ValueRowExtent(p, validCols, &first, &last);
        if (!hit) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = ty;
        bottom = ty;
    }
    if (right < 0) return NRECT();
    return NRECT(int32_t(x0 + left), int32_t(y0 + top), right - left + 1, bottom - top + 1);
}

TILE_TEMPLATE
bool TILE_CLASS::ReleaseEmptyTiles() {
    bool any = false;
    for (int32_t i = 0; i < tileSlots; ++i) {
        if (tiles[i] && IsZeroBlock(reinterpret_cast<const uint8_t*>(tiles[i]->pixels), kTileBytes)) {
            PoolOf(this).Give(tiles[i], TileSize);
            tiles[i] = nullptr;
            any = true;
        }
    }
    return any;
}

TILE_TEMPLATE
typename TILE_CLASS::Value TILE_CLASS::BilinearAt(int32_t x, int32_t y) const {
    const int32_t x0 = x >> 16, y0 = y >> 16;
    const uint32_t fx = uint32_t(x >> 8) & 255, fy = uint32_t(y >> 8) & 255;
    uint32_t w[4];
    w[0] = ((256 - fx) * (255 - fy)) >> 8;
    w[1] = ((fx + 1) * (255 - fy)) >> 8;
    w[2] = ((256 - fx) * fy) >> 8;
    w[3] = 255 - w[0] - w[1] - w[2];
    const int32_t xs[4] = {x0, x0 + 1, x0, x0 + 1};
    const int32_t ys[4] = {y0, y0, y0 + 1, y0 + 1};
    if constexpr (kIs8) {
        uint32_t sum = 0;
        for (int i = 0; i < 4; ++i) sum += w[i] * GetPixel(xs[i], ys[i]);
        return Value(sum / 255);
    } else {
        uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t p = GetPixel(xs[i], ys[i]);
            const uint32_t a = (p >> 24) * w[i];
            sa += a;
            sr += ((p >> 16) & 255) * a;
            sg += ((p >> 8) & 255) * a;
            sb += (p & 255) * a;
        }
        return Value(sa == 0 ? 0 : ((sa / 255) << 24) | ((sr / sa) << 16) | ((sg / sa) << 8) | (sb / sa));
    }
}

#undef TILE_TEMPLATE
#undef TILE_CLASS

template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

void FreeSpareTiles() {
    CImageTile<CImage32, 128, TBpp32, TBpp32>::FreeSpareTiles();
    CImageTile<CImage8, 128, TBpp8, TBpp8>::FreeSpareTiles();
    CImageTile<CImage1, 128, TBpp1, TBpp8>::FreeSpareTiles();
}

}  // namespace tavu
