// Layer-sized images held as a sparse grid of square tiles. A tile that was never written is not
// stored and reads as 0; writing 0 never creates one. Row operations move whole tile rows through
// one full-width row buffer per grid, so pixel x of the image always sits at position x of the
// buffer and a rectangle operation costs no allocation per row.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "image/blt_info.h"
#include "image/bpp.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/progress.h"
#include "image/rect.h"
#include "image/tile_side.h"
#include "image/turned_rows.h"

namespace tavu {

// What differs between the three depths of a grid.
template <class TPixel>
struct TTileDepth;

template <>
struct TTileDepth<TBpp32> {
    using Value = uint32_t;    // one pixel
    using RowUnit = uint32_t;  // element of a row buffer
    using FillInfo = TFillInfo32;
    static constexpr int kBitsPerPixel = 32;
};

template <>
struct TTileDepth<TBpp8> {
    using Value = uint8_t;
    using RowUnit = uint8_t;
    using FillInfo = TFillInfo8;
    static constexpr int kBitsPerPixel = 8;
};

// Rows of 1-bit grids are packed: pixel x is bit (x & 7) of byte x >> 3.
template <>
struct TTileDepth<TBpp1> {
    using Value = uint8_t;
    using RowUnit = uint8_t;
    using FillInfo = TFillInfo8;
    static constexpr int kBitsPerPixel = 1;
};

// TImage is the plain image class of one tile, TPixel the depth of the grid and TPixel2 the depth
// of its reduced levels (8 bits for a 1-bit grid, else the grid's own).
template <class TImage, int TileSize, class TPixel, class TPixel2>
class CImageTile {
    static_assert(TileSize >= 8 && std::has_single_bit(unsigned(TileSize)), "tiles are a power of two wide");

public:
    using Image = TImage;
    using Pixel = TPixel;
    using ReducedPixel = TPixel2;
    using Value = typename TTileDepth<TPixel>::Value;
    using RowUnit = typename TTileDepth<TPixel>::RowUnit;
    using FillInfo = typename TTileDepth<TPixel>::FillInfo;

    static constexpr int kTileSize = TileSize;
    static constexpr int kTileShift = std::countr_zero(unsigned(TileSize));
    static constexpr int kTileMask = TileSize - 1;
    static constexpr int kBitsPerPixel = TTileDepth<TPixel>::kBitsPerPixel;
    static constexpr bool kIs32 = kBitsPerPixel == 32;
    static constexpr bool kIs8 = kBitsPerPixel == 8;
    static constexpr bool kIs1 = kBitsPerPixel == 1;
    // Bytes of one tile row, and of one tile (its rows are contiguous).
    static constexpr size_t kTileRowBytes = size_t(TileSize) * kBitsPerPixel / 8;
    static constexpr size_t kTileBytes = kTileRowBytes * TileSize;

    uint32_t width = 0;
    uint32_t height = 0;
    // tilesAcross tile rows side by side: pixel x at position x.
    uint8_t* rowBuffer = nullptr;
    // tileSlots entries, row by row; null is an absent tile.
    TImage** tiles = nullptr;
    int32_t tilesAcross = 0;
    int32_t tilesDown = 0;
    int32_t tileSlots = 0;

    CImageTile() = default;
    ~CImageTile() { Release(); }
    CImageTile(const CImageTile&) = delete;
    CImageTile& operator=(const CImageTile&) = delete;

    // Deletes every tile and frees the tile array and the row buffer; the grid is 0 x 0 after.
    void Release();

    // Empties the grid, then sets the size (negative sizes count as 0) with a fresh tile array and a
    // cleared row buffer; the same size keeps the tables. False, with a 0 x 0 grid, when the grid
    // would have more tiles than an int32_t counts; memory running out for the tables throws
    // std::bad_alloc, also with a 0 x 0 grid.
    bool Resize(int32_t w, int32_t h);
    void DeleteTiles();
    void DeleteTile(int32_t column, int32_t row);
    // Deletes the tile with its memory at once, keeping none of it for later: for work that empties
    // a grid tile by tile as it fills another, so that the two never both hold the picture.
    void FreeTile(int32_t column, int32_t row);

    // The tile, created cleared when absent; null outside the grid. A tile that cannot be made
    // throws std::bad_alloc: the command in progress fails and is taken back whole.
    TImage* GetOrCreateTile(int32_t column, int32_t row) {
        if (uint32_t(column) >= uint32_t(tilesAcross) || uint32_t(row) >= uint32_t(tilesDown)) return nullptr;
        return GetOrCreateTileFast(column, row);
    }
    // The caller guarantees a position inside the grid.
    TImage* GetOrCreateTileFast(int32_t column, int32_t row) {
        const int64_t index = int64_t(row) * tilesAcross + column;
        TImage* tile = tiles[index];
        return tile ? tile : CreateTile(index);
    }
    // A new tile in an empty slot inside the grid, its pixels left as they were: only for a writer
    // that then writes every pixel of it. Throws std::bad_alloc as GetOrCreateTile does.
    TImage* CreateUnclearedTile(int32_t column, int32_t row) {
        return CreateTile(int64_t(row) * tilesAcross + column, false);
    }
    // Tiles of this class made ahead on the calling thread for work on the worker threads that
    // creates up to `count` of them, and those left over afterwards freed beyond what is always
    // kept for later. A tile made on a worker thread would come from that thread's own memory,
    // which the system takes back when the tile is freed and must map again, page by page, the
    // next time.
    static void ReserveTiles(int64_t count);
    static void EndTileReserve();
    // Frees every tile this class keeps for later (see FreeSpareTiles below).
    static void FreeSpareTiles();
    // The tiles this class keeps for later now, and the most it keeps: a tile made takes one of
    // them first, and one given back is kept while there is room.
    static int64_t SpareTileCount();
    static int64_t SpareTileLimit();
    // The tile, or null when absent or outside the grid; never creates.
    TImage* GetTile(int32_t column, int32_t row) const {
        if (uint32_t(column) >= uint32_t(tilesAcross) || uint32_t(row) >= uint32_t(tilesDown)) return nullptr;
        return tiles[int64_t(row) * tilesAcross + column];
    }
    bool HasTiles() const;
    int32_t CountTiles() const;
    // The pixel blocks of the tiles it holds, in the order DeleteTiles gives them back, appended.
    void AppendTileBlocks(std::vector<const void*>* out) const;

    bool IsInside(int32_t x, int32_t y) const { return uint32_t(x) < width && uint32_t(y) < height; }
    // 0 outside the image and in absent tiles; a 1-bit grid answers 0 or 1.
    Value GetPixel(int32_t x, int32_t y) const {
        if (!IsInside(x, y)) return 0;
        const TImage* tile = tiles[TileIndexOf(x, y)];
        if (!tile) return 0;
        const RowUnit* row = TileRow(tile, y);
        if constexpr (kIs1) {
            const int tx = x & kTileMask;
            return (row[tx >> 3] >> (tx & 7)) & 1;
        } else {
            return row[x & kTileMask];
        }
    }

    // Stores the value (1 bit: its bit 0). A value of 0 creates no tile.
    void SetPixel(int32_t x, int32_t y, Value value) {
        RowUnit* row = WritableRow(x, y, value != 0);
        if (!row) return;
        if constexpr (kIs1) {
            const int tx = x & kTileMask;
            const uint8_t mask = uint8_t(1u << (tx & 7));
            row[tx >> 3] = uint8_t((row[tx >> 3] & ~mask) | ((value & 1) ? mask : 0));
        } else {
            row[x & kTileMask] = value;
        }
    }

    // 1 bit: stores the whole byte that holds pixel x, eight pixels at once.
    void SetByte(int32_t x, int32_t y, uint8_t byte) requires kIs1 {
        if (RowUnit* row = WritableRow(x, y, byte != 0)) row[(x & kTileMask) >> 3] = byte;
    }

    // 8 bits: (opacity * value + (255 - opacity) * old) / 255, opacity 255 storing. 1 bit: the
    // pixel takes bit 0 of the value when the coverage is 128 or more. Only the value decides
    // whether an absent tile is created.
    void BlendPixel(int32_t x, int32_t y, Value value, uint8_t opacity) requires(!kIs32) {
        RowUnit* row = WritableRow(x, y, value != 0);
        if (!row) return;
        if constexpr (kIs1) {
            if (opacity < 128) return;
            const int tx = x & kTileMask;
            const uint8_t mask = uint8_t(1u << (tx & 7));
            row[tx >> 3] = uint8_t((row[tx >> 3] & ~mask) | ((value & 1) ? mask : 0));
        } else {
            RowUnit& p = row[x & kTileMask];
            p = opacity == 255 ? value : uint8_t((uint32_t(opacity) * value + (255u - opacity) * p) / 255u);
        }
    }

    // True when y is inside and any tile of its tile row is present.
    bool TileRowHasTiles(int32_t y) const;
    // True when any tile column touched by the span (see ReadRowSpan) has a tile in y's tile row.
    bool HasTilesInRowSpan(int32_t x, int32_t y, int32_t len) const;

    // The span is clamped to the image; the tile rows of every tile column it touches, from
    // max(0, x) / TileSize to (x + len) / TileSize, are copied whole into the buffer at their place
    // (zeros for absent tiles). True when one of those tiles was present; false when nothing of
    // the span lies inside.
    bool ReadRowSpan(RowUnit* buffer, int32_t x, int32_t y, int32_t len) const;
    // Writes the same tile columns back; an all-zero column creates no tile. True when anything was
    // copied. A span that ReadRowSpan would refuse writes nothing, so a read, change, write cycle
    // never stores a column that was not read.
    bool WriteRowSpan(const RowUnit* buffer, int32_t x, int32_t y, int32_t len);

    // The fill kernel of the depth over each row of the clipped rectangle; false when it misses.
    bool FillRectOp(const FillInfo& info, int32_t x, int32_t y, int32_t w, int32_t h);
    // Creates every tile and fills it, also with 0 (1 bit: bytes 0xFF or 0x00 by bit 0).
    bool Fill(Value value);
    // Takes the other grid's size and tiles, leaving it empty (0 x 0): no pixel is copied.
    void TakeFrom(CImageTile& other);
    // Deep copy, absent tiles staying absent; copying a grid onto itself changes nothing. A large
    // grid is copied on the worker threads (image/parallel_for.h).
    bool Copy(const CImageTile& source);
    // Exchanges the contents of two grids, allocating nothing: a grid built aside takes another's
    // place only once it is complete.
    void Swap(CImageTile& other) noexcept {
        std::swap(width, other.width);
        std::swap(height, other.height);
        std::swap(rowBuffer, other.rowBuffer);
        std::swap(tiles, other.tiles);
        std::swap(tilesAcross, other.tilesAcross);
        std::swap(tilesDown, other.tilesDown);
        std::swap(tileSlots, other.tileSlots);
    }

    // From the top-left pixel of the first tile column and row to the pixel diagonally past the
    // last present tile, so one tile gives TileSize + 1 on each side; empty without tiles.
    NRECT GetTileBounds() const;
    // Bounds of the non-zero pixels inside the image; empty when there are none.
    NRECT GetPixelBounds() const;
    // The same of the tile at (column, row) alone, in the image's pixels; empty when it is absent.
    NRECT GetTilePixelBounds(int32_t column, int32_t row) const;
    // Deletes every present tile whose pixels are all 0; true when one was deleted.
    bool ReleaseEmptyTiles();

    // x, y in 16.16 fixed point. Nearest: the pixel at (x >> 16, y >> 16).
    void SampleNearest(int32_t x, int32_t y, Value* out) const requires kIs1 {
        *out = GetPixel(x >> 16, y >> 16);
    }
    // Bilinear over the four neighbours with 8-bit weights summing to 255; neighbours outside the
    // image or in absent tiles read 0, so samples fade towards 0 at the border. 32-bit samples
    // weight colours by alpha.
    void SampleBilinear(int32_t x, int32_t y, Value* out) const requires(!kIs1) { *out = BilinearAt(x, y); }

    // Quarter turns clockwise and counter-clockwise and the half turn, in place (tile_rotate.cpp);
    // quarter turns exchange width and height. Only present tiles are visited and zeros create no
    // tile, so absent areas stay absent. Progress per tile row of the former grid, not stopping.
    // The turned grid is built aside: memory running out throws std::bad_alloc with the grid
    // unchanged.
    bool RotateRight(TProgressCallback progress);
    bool RotateLeft(TProgressCallback progress);
    bool Rotate180(TProgressCallback progress);

    // Scaling and free rotation with this grid as the destination (tile_resample.cpp). Positions
    // are 16.16 fixed point held in 64 bits, so grids past 32767 pixels map correctly; where a
    // position fits in 32 bits the results are those of 32-bit arithmetic. Absent source tiles
    // read as 0 and a 0 written into an absent tile creates nothing. Progress per destination
    // row (per band of tile rows for the free rotation), never stopping.
    //
    // Fills the rectangle (clipped to this grid) from the whole source scaled to this grid's
    // size. Quality 1 averages the covered source area (weighting colours by alpha) when both
    // source/destination ratios exceed 0.5; otherwise, and always for 1-bit grids, the nearest
    // source pixel is taken.
    void ResampleRectFrom(const CImageTile& source, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t quality,
                          TProgressCallback progress);
    // Redraws the part of this grid that shows the source rectangle (x, y, w, h).
    void ResampleFromRect(const CImageTile& source, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t quality,
                          TProgressCallback progress);
    // Fills the rectangle (normalised and clipped) with the source turned by the angle and scaled
    // by 1 / scale (and the axis factors scalePair[0], scalePair[1] when given) about source
    // pixel (cx, cy), which lands on this grid's centre. Non-zero samples are drawn over what is
    // there; bilinear samples with antialias (1-bit grids always sample the nearest pixel).
    // Nothing at scale 0.
    void RotateFrom(const CImageTile& source, double angle, double scale, bool antialias, const double* scalePair,
                    int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy, TProgressCallback progress);
    void RotateFrom(const CImageTile& source, double angle, double scale, bool antialias, const double* scalePair,
                    int32_t cx, int32_t cy, TProgressCallback progress);
    // Draws rows y .. y + h - 1 of this grid from the source along the lines rows[0 .. h - 1] give
    // (tile_turned_draw.cpp); rows outside the grid and pixels outside it are passed over. Each
    // destination tile is worked whole by one worker thread (image/parallel_for.h) and written
    // once: a tile made here takes its pixels in one pass, no tile is made for zero samples, and
    // source tiles that are absent under a destination tile are not visited. The pixels are those
    // of sampling and painting pixel after pixel, at every thread count. Progress per destination
    // band of tile rows, never stopping. A grid drawn from itself samples a copy of itself.
    void DrawTurned(const CImageTile& source, const TTurnedRow* rows, int32_t y, int32_t h,
                    const TTurnedPaint& paint, TProgressCallback progress);

    RowUnit* GetRowBuffer() { return reinterpret_cast<RowUnit*>(rowBuffer); }
    int64_t RowBufferBytes() const { return int64_t(tilesAcross) * int64_t(kTileRowBytes); }

    // Row ty & (TileSize - 1) of a tile.
    static RowUnit* TileRow(TImage* tile, int32_t y) {
        return reinterpret_cast<RowUnit*>(reinterpret_cast<uint8_t*>(tile->pixels) +
                                          size_t(y & kTileMask) * kTileRowBytes);
    }
    static const RowUnit* TileRow(const TImage* tile, int32_t y) {
        return reinterpret_cast<const RowUnit*>(reinterpret_cast<const uint8_t*>(tile->pixels) +
                                                size_t(y & kTileMask) * kTileRowBytes);
    }

private:
    int64_t TileIndexOf(int32_t x, int32_t y) const {
        return int64_t(y >> kTileShift) * tilesAcross + (x >> kTileShift);
    }
    // The tile row holding (x, y) for a write, or null outside; an absent tile is created only
    // when `create` is set.
    RowUnit* WritableRow(int32_t x, int32_t y, bool create) {
        if (!IsInside(x, y)) return nullptr;
        const int64_t index = TileIndexOf(x, y);
        TImage* tile = tiles[index];
        if (!tile) {
            if (!create) return nullptr;
            tile = CreateTile(index);
            if (!tile) return nullptr;
        }
        return TileRow(tile, y);
    }
    // A new tile in the slot, cleared unless the caller writes every pixel of it at once. Throws
    // std::bad_alloc when the tile cannot be made.
    TImage* CreateTile(int64_t index, bool clear = true);
    // Takes the tile out of its slot, leaving the slot empty; null when absent or outside the grid.
    TImage* DetachTile(int32_t column, int32_t row);
    // The sample of SampleBilinear. Kept apart because an out-of-line member with a requires-clause
    // does not match its declaration in every compiler.
    Value BilinearAt(int32_t x, int32_t y) const;
    // Clamps a row span as ReadRowSpan does; false when nothing is left. On success the tile
    // columns first..last are those the span touches.
    bool ClampRowSpan(int32_t x, int32_t y, int32_t len, int32_t* first, int32_t* last) const;
};

using CImageTile32 = CImageTile<CImage32, kTileSide, TBpp32, TBpp32>;
using CImageTile8 = CImageTile<CImage8, kTileSide, TBpp8, TBpp8>;
using CImageTile1 = CImageTile<CImage1, kTileSide, TBpp1, TBpp8>;

extern template class CImageTile<CImage32, kTileSide, TBpp32, TBpp32>;
extern template class CImageTile<CImage8, kTileSide, TBpp8, TBpp8>;
extern template class CImageTile<CImage1, kTileSide, TBpp1, TBpp8>;

// Frees the tiles that every grid class keeps for later: a document opened next is weighed against
// the memory the machine can give, and an open then holds exactly what it makes. A piece of work
// that takes and gives tiles keeps a few again.
void FreeSpareTiles();

}  // namespace tavu
