#include "formats/native/pixel_streams.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "document/release_empty_tiles.h"
#include "support/buffer_compress.h"

namespace tavu {

namespace {

constexpr int32_t kStreamTileSize = 128;

int32_t ReadI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

template <class Grid>
bool WriteRows(const Grid& grid, CBitStream* out) {
    const int64_t rowBytes = RowStreamRowBytes(grid.width, Grid::kBitsPerPixel);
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
                std::memset(dst, 0, Grid::kTileRowBytes);
            }
        }
        if (!any) {
            // Skip the rest of this empty tile row.
            y = ((tileRow + 1) << Grid::kTileShift) - 1;
            continue;
        }
        if (!out->WriteInt32(y) || !out->WriteBytes(row.data(), rowBytes)) return false;
    }
    return true;
}

template <class Grid>
bool WriteTiles(const Grid& grid, CBitStream* out) {
    const int32_t count = grid.tiles ? grid.CountTiles() : 0;
    if (!out->WriteInt32(count)) return false;
    if (count == 0) return true;
    if (!out->WriteInt32(kStreamTileSize)) return false;
    const int64_t capacity = int64_t(compressBound(uLong(Grid::kTileBytes)));
    std::vector<uint8_t> packed(static_cast<size_t>(capacity));
    bool ok = true;
    for (int32_t r = 0; r < grid.tilesDown; ++r) {
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            const auto* tile = grid.GetTile(c, r);
            if (!tile) continue;
            int64_t size = 0;
            if (!DeflateBuffer(tile->pixels, int64_t(Grid::kTileBytes), packed.data(), &size, capacity)) {
                ok = false;
                continue;
            }
            if (!out->WriteInt32(c) || !out->WriteInt32(r) || !out->WriteInt32(0) || !out->WriteInt32(int32_t(size)) ||
                !out->WriteBytes(packed.data(), size) || !out->AlignTo4(false))
                return false;
        }
    }
    return ok;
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
        if (y < 0 || uint32_t(y) >= grid->height) return false;
        std::memset(buffer, 0, size_t(bufferBytes));
        std::memcpy(buffer, data + pos + 4, size_t(rowBytes));
        grid->WriteRowSpan(grid->GetRowBuffer(), 0, y, int32_t(grid->width));
        pos += 4 + rowBytes;
    }
    if constexpr (Grid::kIs32) {
        ReleaseEmptyTiles32(grid);
    } else {
        grid->ReleaseEmptyTiles();
    }
    return true;
}

// Walks the records of a tile stream for a grid of across x down tiles, handing each to take in
// turn. False at the first fault (take's false included): a record cut short, a tile outside the
// grid, or a tile at or before the previous one in row-major order, which also ends a stream that
// names one tile over and over; true when the stream ended cleanly.
template <class Take>
bool WalkTileRecords(const uint8_t* data, int64_t length, int32_t across, int32_t down, Take take) {
    if (length <= 0) return length == 0;
    if (length < 4) return false;
    const int32_t count = ReadI32(data);
    if (count == 0) return true;
    if (count < 0 || length < 8) return false;
    if (ReadI32(data + 4) != kStreamTileSize) return false;
    int64_t pos = 8;
    int64_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (length - pos < 16) return false;
        const int32_t column = ReadI32(data + pos);
        const int32_t row = ReadI32(data + pos + 4);
        const int32_t encoding = ReadI32(data + pos + 8);
        const int32_t size = ReadI32(data + pos + 12);
        pos += 16;
        if (size < 0 || size > length - pos) return false;
        if (uint32_t(column) >= uint32_t(across) || uint32_t(row) >= uint32_t(down)) return false;
        const int64_t index = int64_t(row) * across + column;
        if (index <= previous) return false;
        previous = index;
        if (!take(column, row, encoding, data + pos, size)) return false;
        const int64_t padded = (int64_t(size) + 3) & ~int64_t(3);
        if (padded > length - pos) {
            // The last record may lack its padding only when nothing follows it.
            return i + 1 == count;
        }
        pos += padded;
    }
    return true;
}

template <class Grid>
bool ReadTiles(Grid* grid, const uint8_t* data, int64_t length) {
    return WalkTileRecords(data, length, grid->tilesAcross, grid->tilesDown,
                           [grid](int32_t column, int32_t row, int32_t encoding, const uint8_t* payload, int32_t size) {
                               auto* tile = grid->GetOrCreateTile(column, row);
                               if (!tile) return false;
                               if (encoding != 0) return true;
                               int64_t unpacked = 0;
                               return InflateBuffer(payload, size, tile->pixels, &unpacked,
                                                    int64_t(Grid::kTileBytes));
                           });
}

}  // namespace

int64_t RowStreamRowBytes(int64_t width, int bitsPerPixel) {
    if (width <= 0) return 0;
    const int64_t groups = (width + 63) / 64;
    return groups * 64 * bitsPerPixel / 8;
}

bool WriteRowStream(const CImageTile32& grid, CBitStream* out) { return WriteRows(grid, out); }
bool WriteRowStream(const CImageTile8& grid, CBitStream* out) { return WriteRows(grid, out); }
bool WriteRowStream(const CImageTile1& grid, CBitStream* out) { return WriteRows(grid, out); }
bool WriteTileStream(const CImageTile32& grid, CBitStream* out) { return WriteTiles(grid, out); }
bool WriteTileStream(const CImageTile8& grid, CBitStream* out) { return WriteTiles(grid, out); }
bool WriteTileStream(const CImageTile1& grid, CBitStream* out) { return WriteTiles(grid, out); }
bool ReadRowStream(CImageTile32* grid, const uint8_t* data, int64_t length) { return ReadRows(grid, data, length); }
bool ReadRowStream(CImageTile8* grid, const uint8_t* data, int64_t length) { return ReadRows(grid, data, length); }
bool ReadRowStream(CImageTile1* grid, const uint8_t* data, int64_t length) { return ReadRows(grid, data, length); }
bool ReadTileStream(CImageTile32* grid, const uint8_t* data, int64_t length) { return ReadTiles(grid, data, length); }
bool ReadTileStream(CImageTile8* grid, const uint8_t* data, int64_t length) { return ReadTiles(grid, data, length); }
bool ReadTileStream(CImageTile1* grid, const uint8_t* data, int64_t length) { return ReadTiles(grid, data, length); }

int64_t CountTileStreamTiles(const uint8_t* data, int64_t length, int32_t tilesAcross, int32_t tilesDown) {
    int64_t tiles = 0;
    WalkTileRecords(data, length, tilesAcross, tilesDown, [&tiles](int32_t, int32_t, int32_t, const uint8_t*, int32_t) {
        ++tiles;
        return true;
    });
    return tiles;
}

}  // namespace tavu
