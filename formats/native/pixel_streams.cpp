/*
 * Turns the tile grids of a document into two byte streams, one of pixel rows and one of packed
 * tiles, and fills grids back from them. Each writer template builds its records once and hands
 * the bytes to a callback, so a bit stream and the open chunk of a packer share the same record
 * code. On the way back, tile records go through a single walker that takes its bytes from memory
 * or from a chunk reader. Loading and counting both use that walker, so they apply the same checks
 * to record headers. The exported overloads at the end only choose the depth and the source or
 * destination.
 */
#include "formats/native/pixel_streams.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/layer_memory.h"
#include "document/release_empty_tiles.h"
#include "formats/native/pack_chunk.h"
#include "support/buffer_compress.h"

namespace tavu {

namespace {

constexpr int32_t kStreamTileSize = 128;

// Least significant byte first, whatever the byte order of the machine: 44, 1, 0, 0 gives 300. The
// caller must have made sure that four bytes are there.
int32_t ReadI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// The row stream of the grid, its records handed to put(y, row, n) in order.
template <class Grid, class Put>
bool WriteRows(const Grid& grid, Put put) {
    const int64_t rowBytes = RowStreamRowBytes(grid.width, Grid::kBitsPerPixel);
    // A grid without tiles or width writes no bytes at all, and ReadRows takes a stream of length
    // 0 as a success.
    if (rowBytes == 0 || !grid.tiles) return true;
    // The grid's row buffer is scratch space of a const grid: copy through a local one instead.
    std::vector<uint8_t> row(size_t(grid.tilesAcross) * Grid::kTileRowBytes);
    for (int32_t y = 0; y < int32_t(grid.height); ++y) {
        const int32_t tileRow = y >> Grid::kTileShift;
        bool any = false;
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            const auto* tile = grid.GetTile(c, tileRow);
            uint8_t* dst = row.data() + size_t(c) * Grid::kTileRowBytes;
            if (tile) {
                std::memcpy(dst, Grid::TileRow(tile, y), Grid::kTileRowBytes);
                any = true;
            } else {
                // The row vector is reused from row to row, so a gap between tiles has to be
                // cleared or it would carry pixels copied from a tile further up.
                std::memset(dst, 0, Grid::kTileRowBytes);
            }
        }
        if (!any) {
            // Skip the rest of this empty tile row.
            y = ((tileRow + 1) << Grid::kTileShift) - 1;
            // The loop's own ++y then lands on the first row of the next tile row: with tiles 128
            // rows high, y = 128 is set to 255 and the loop goes on at 256.
            continue;
        }
        if (!put(y, row.data(), rowBytes)) return false;
    }
    return true;
}

// This overload is more specialised than the one taking any callback, so it is chosen for a
// CBitStream pointer. The lambda it passes on matches only the general one, so the call does not
// come back here.
template <class Grid>
bool WriteRows(const Grid& grid, CBitStream* out) {
    return WriteRows(grid, [out](int32_t y, const uint8_t* row, int64_t n) {
        return out->WriteInt32(y) && out->WriteBytes(row, n);
    });
}

template <class Grid>
bool WriteRowsInto(const Grid& grid, CPackerEncode* out) {
    return WriteRows(grid, [out](int32_t y, const uint8_t* row, int64_t n) {
        // The index is laid out in the order ReadI32 expects: row 300 becomes 44, 1, 0, 0.
        const uint8_t b[4] = {uint8_t(y), uint8_t(y >> 8), uint8_t(y >> 16), uint8_t(y >> 24)};
        return out->Append(b, 4) && out->Append(row, n);
    });
}

// The tile stream of the grid, its bytes handed to put(data, n) in order.
template <class Grid, class Put>
bool WriteTiles(const Grid& grid, Put put) {
    auto putInt = [&put](int32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return put(b, 4);
    };
    // The count goes out before the records, and the reader walks exactly that many, so it has to
    // match the tiles the loops below find.
    const int32_t count = grid.tiles ? grid.CountTiles() : 0;
    if (!putInt(count)) return false;
    // An empty grid is just the four bytes of the zero count. WalkTileRecords returns on that
    // count before it looks for a tile size.
    if (count == 0) return true;
    if (!putInt(kStreamTileSize)) return false;
    // compressBound is zlib's upper bound for packing this many bytes, so one scratch buffer
    // serves all tiles, even those whose pixels do not shrink.
    const int64_t capacity = int64_t(compressBound(uLong(Grid::kTileBytes)));
    std::vector<uint8_t> packed(static_cast<size_t>(capacity));
    static const uint8_t kZeros[4] = {};
    bool ok = true;
    for (int32_t r = 0; r < grid.tilesDown; ++r) {
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            const auto* tile = grid.GetTile(c, r);
            if (!tile) continue;
            int64_t size = 0;
            if (!DeflateBuffer(tile->pixels, int64_t(Grid::kTileBytes), packed.data(), &size, capacity)) {
                // The tiles after a failed one are still written, but the count at the front
                // already includes the failed tile, so the stream is one record short and the
                // caller must heed the false result.
                ok = false;
                continue;
            }
            // A payload of 13 bytes gets 3 zeros, one of 16 gets none. The record stores the bare
            // 13, and the reader works out the padding again from it.
            const int64_t padding = ((size + 3) & ~int64_t(3)) - size;
            if (!putInt(c) || !putInt(r) || !putInt(0) || !putInt(int32_t(size)) || !put(packed.data(), size) ||
                (padding > 0 && !put(kZeros, padding)))
                return false;
        }
    }
    return ok;
}

template <class Grid>
bool WriteTiles(const Grid& grid, CBitStream* out) {
    return WriteTiles(grid, [out](const void* data, int64_t n) { return out->WriteBytes(data, n); });
}

template <class Grid>
bool WriteTilesInto(const Grid& grid, CPackerEncode* out) {
    return WriteTiles(grid, [out](const void* data, int64_t n) { return out->Append(data, n); });
}

template <class Grid>
bool ReadRows(Grid* grid, const uint8_t* data, int64_t length) {
    if (length <= 0) return length == 0;
    const int64_t rowBytes = RowStreamRowBytes(grid->width, Grid::kBitsPerPixel);
    if (rowBytes == 0 || !grid->rowBuffer) return false;
    uint8_t* buffer = grid->rowBuffer;
    const int64_t bufferBytes = grid->RowBufferBytes();
    int64_t pos = 0;
    while (pos < length) {
        if (length - pos < 4 + rowBytes) return false;
        const int32_t y = ReadI32(data + pos);
        // Only the range is checked: unlike tile records, rows may come in any order and an index
        // may repeat.
        if (y < 0 || uint32_t(y) >= grid->height) return false;
        // A record ends at a multiple of 64 pixels and may be shorter than the buffer, so clearing
        // first keeps the previous row out of the remainder.
        std::memset(buffer, 0, size_t(bufferBytes));
        std::memcpy(buffer, data + pos + 4, size_t(rowBytes));
        grid->WriteRowSpan(grid->GetRowBuffer(), 0, y, int32_t(grid->width));
        pos += 4 + rowBytes;
    }
    // A row record spans the full width, with zeros where the writer had no tile, so reading can
    // leave tiles that hold nothing. They are released only once the last record is in; an early
    // return skips this step.
    if constexpr (Grid::kIs32) {
        ReleaseEmptyTiles32(grid);
    } else {
        grid->ReleaseEmptyTiles();
    }
    return true;
}

// The bytes of a stream in memory, taken in order as a chunk reader takes a stored chunk's.
class CMemoryBytes {
public:
    // A negative length counts as 0, which WalkTileRecords accepts as an empty stream.
    CMemoryBytes(const uint8_t* data, int64_t length) : data_(data), left_(std::max<int64_t>(length, 0)) {}
    int64_t Left() const { return left_; }
    // The pointer leads into the caller's own data, which must outlive its use. A refused request
    // leaves the position unchanged.
    const uint8_t* Take(int64_t n) {
        if (n < 0 || n > left_) return nullptr;
        const uint8_t* p = data_;
        data_ += n;
        left_ -= n;
        return p;
    }
    bool Skip(int64_t n) { return Take(n) != nullptr; }

private:
    const uint8_t* data_;
    int64_t left_;
};

// Walks the records of a tile stream for a grid of across x down tiles, handing each to take in
// turn (with its payload when `payloads`, else null). False at the first fault (take's false
// included): a record cut short, a tile outside the grid, or a tile at or before the previous one in
// row-major order, which also ends a stream that names one tile over and over; true when the stream
// ended cleanly.
template <class Source, class Take>
bool WalkTileRecords(Source& in, int32_t across, int32_t down, bool payloads, Take take) {
    const int64_t length = in.Left();
    if (length <= 0) return length == 0;
    if (length < 4) return false;
    const uint8_t* p = in.Take(4);
    if (!p) return false;
    const int32_t count = ReadI32(p);
    if (count == 0) return true;
    if (count < 0 || length < 8 || !(p = in.Take(4)) || ReadI32(p) != kStreamTileSize) return false;
    // Starting at -1 lets the tile at index 0 pass the order check.
    int64_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (in.Left() < 16 || !(p = in.Take(16))) return false;
        // The fields are decoded before the next Take, and a payload is used up within the take
        // call, so a source may reuse its buffer between calls.
        const int32_t column = ReadI32(p);
        const int32_t row = ReadI32(p + 4);
        const int32_t encoding = ReadI32(p + 8);
        const int32_t size = ReadI32(p + 12);
        if (size < 0 || size > in.Left()) return false;
        // As unsigned numbers, negative positions become huge (-1 is 4294967295), so one
        // comparison covers both ends of the range.
        if (uint32_t(column) >= uint32_t(across) || uint32_t(row) >= uint32_t(down)) return false;
        // With 5 tiles across, column 3 of row 2 has index 13, and the next record must have 14 or
        // more. The 64-bit product cannot overflow.
        const int64_t index = int64_t(row) * across + column;
        if (index <= previous) return false;
        previous = index;
        const uint8_t* payload = nullptr;
        if (payloads ? !(payload = in.Take(size)) : !in.Skip(size)) return false;
        if (!take(column, row, encoding, payload, size)) return false;
        // With a size of 13 and only 2 bytes left, the 3 padding bytes are incomplete: the walk
        // succeeds if this was the last record and fails otherwise. Its tile has been handed over
        // by then in both cases.
        const int64_t padding = ((int64_t(size) + 3) & ~int64_t(3)) - size;
        // The last record may lack its padding only when nothing follows it.
        if (padding > in.Left()) return i + 1 == count;
        in.Skip(padding);
    }
    return true;
}

template <class Grid, class Source>
bool ReadTiles(Grid* grid, Source& in) {
    return WalkTileRecords(in, grid->tilesAcross, grid->tilesDown, true,
                           [grid](int32_t column, int32_t row, int32_t encoding, const uint8_t* payload, int32_t size) {
                               auto* tile = grid->GetOrCreateTile(column, row);
                               if (!tile) return false;
                               // A record with another encoding still leaves its tile allocated,
                               // its pixels not filled here, and reading goes on. CountTiles
                               // likewise counts it without looking at the encoding.
                               if (encoding != 0) return true;
                               int64_t unpacked = 0;
                               return InflateBuffer(payload, size, tile->pixels, &unpacked,
                                                    int64_t(Grid::kTileBytes));
                           });
}

template <class Grid>
bool ReadTiles(Grid* grid, const uint8_t* data, int64_t length) {
    CMemoryBytes in(data, length);
    return ReadTiles(grid, in);
}

template <class Source>
int64_t CountTiles(Source& in, int32_t tilesAcross, int32_t tilesDown, CTileLayout* layout) {
    int64_t tiles = 0;
    // The walk's result is dropped on purpose of the count alone: for a damaged stream, the number
    // is that of the records accepted before the fault. The strict order means no tile is counted
    // twice.
    WalkTileRecords(in, tilesAcross, tilesDown, false,
                    [&tiles, layout](int32_t column, int32_t row, int32_t, const uint8_t*, int32_t) {
                        if (layout) layout->Mark(column, row);
                        ++tiles;
                        return true;
                    });
    return tiles;
}

}  // namespace

// Taken at 32 bits, the figure also covers the shallower depths, and the row and the packing
// scratch are added so that it holds for either layout. A width of 300 counts 3 tiles; a width of
// 0 or less counts one.
int64_t PixelStreamWorkingBytes(int64_t width) {
    // A 32-bit row of whole tiles; the compressed tile, and the state of zlib's one-call packing
    // (its window and tables) while a tile is packed.
    const int64_t tiles = (std::max<int64_t>(width, 1) + 127) / 128;
    return tiles * int64_t(CImageTile32::kTileRowBytes) + int64_t(compressBound(uLong(CImageTile32::kTileBytes))) +
           (int64_t(1) << 19);
}

// A width of 100 rounds up to 128 pixels: 512 bytes at 32 bits, 128 at 8 and 16 at 1. The result 0
// tells WriteRows and ReadRows that there is no row to handle.
int64_t RowStreamRowBytes(int64_t width, int bitsPerPixel) {
    if (width <= 0) return 0;
    const int64_t groups = (width + 63) / 64;
    return groups * 64 * bitsPerPixel / 8;
}

bool WriteRowStream(const CImageTile32& grid, CBitStream* out) { return WriteRows(grid, out); }
bool WriteRowStream(const CImageTile8& grid, CBitStream* out) { return WriteRows(grid, out); }
bool WriteRowStream(const CImageTile1& grid, CBitStream* out) { return WriteRows(grid, out); }
bool WriteRowStream(const CImageTile32& grid, CPackerEncode* out) { return WriteRowsInto(grid, out); }
bool WriteRowStream(const CImageTile8& grid, CPackerEncode* out) { return WriteRowsInto(grid, out); }
bool WriteRowStream(const CImageTile1& grid, CPackerEncode* out) { return WriteRowsInto(grid, out); }
bool WriteTileStream(const CImageTile32& grid, CBitStream* out) { return WriteTiles(grid, out); }
bool WriteTileStream(const CImageTile8& grid, CBitStream* out) { return WriteTiles(grid, out); }
bool WriteTileStream(const CImageTile1& grid, CBitStream* out) { return WriteTiles(grid, out); }
bool WriteTileStream(const CImageTile32& grid, CPackerEncode* out) { return WriteTilesInto(grid, out); }
bool WriteTileStream(const CImageTile8& grid, CPackerEncode* out) { return WriteTilesInto(grid, out); }
bool WriteTileStream(const CImageTile1& grid, CPackerEncode* out) { return WriteTilesInto(grid, out); }
bool ReadRowStream(CImageTile32* grid, const uint8_t* data, int64_t length) { return ReadRows(grid, data, length); }
bool ReadRowStream(CImageTile8* grid, const uint8_t* data, int64_t length) { return ReadRows(grid, data, length); }
bool ReadRowStream(CImageTile1* grid, const uint8_t* data, int64_t length) { return ReadRows(grid, data, length); }
bool ReadTileStream(CImageTile32* grid, const uint8_t* data, int64_t length) { return ReadTiles(grid, data, length); }
bool ReadTileStream(CImageTile8* grid, const uint8_t* data, int64_t length) { return ReadTiles(grid, data, length); }
bool ReadTileStream(CImageTile1* grid, const uint8_t* data, int64_t length) { return ReadTiles(grid, data, length); }

int64_t CountTileStreamTiles(const uint8_t* data, int64_t length, int32_t tilesAcross, int32_t tilesDown) {
    CMemoryBytes in(data, length);
    return CountTiles(in, tilesAcross, tilesDown, nullptr);
}

bool ReadTileStream(CImageTile32* grid, CChunkReader* in) { return ReadTiles(grid, *in); }
bool ReadTileStream(CImageTile8* grid, CChunkReader* in) { return ReadTiles(grid, *in); }
bool ReadTileStream(CImageTile1* grid, CChunkReader* in) { return ReadTiles(grid, *in); }

// Counting moves the reader through the stream, so afterwards it no longer stands at the first
// record.
int64_t CountTileStreamTiles(CChunkReader* in, int32_t tilesAcross, int32_t tilesDown, CTileLayout* layout) {
    // Only the records' headers are read: a small piece at a time, the payloads passed over.
    in->SetReadAhead(4096);
    return CountTiles(*in, tilesAcross, tilesDown, layout);
}

}  // namespace tavu
