// The two byte layouts in which raster pixels travel in a document's binary part, for tile grids
// of 32, 8 and 1 bits per pixel:
//
// - the row stream: records of a signed 32-bit row index y and the row's pixels from x = 0, L bytes
//   where L = ceil(width / 64) x 64 pixels, only for tile rows that hold a tile; no header;
// - the tile stream: a tile count N, the tile size 128 (when N > 0), then per allocated tile in
//   row-major order its column, row, encoding 0 and payload size S, then S bytes of one zlib stream
//   of the tile's raw pixels, padded with zeros to a multiple of 4.
//
// Pixel bytes are the grid's own: B, G, R, A at 32 bits, one byte at 8 bits, eight pixels per byte
// least significant bit first at 1 bit. The readers take a grid already sized by the caller and check
// every field against the data and the grid; what was stored before a fault stays stored.
#pragma once

#include <cstdint>

#include "image/bit_stream.h"
#include "image/image_tile.h"

namespace tavu {

class CChunkReader;
class CPackerEncode;
class CTileLayout;

// Bytes of one row record's pixels for a grid of this width.
int64_t RowStreamRowBytes(int64_t width, int bitsPerPixel);

bool WriteRowStream(const CImageTile32& grid, CBitStream* out);
bool WriteRowStream(const CImageTile8& grid, CBitStream* out);
bool WriteRowStream(const CImageTile1& grid, CBitStream* out);
// The same into the open chunk of a binary part (CPackerEncode::BeginChunk), a row at a time.
bool WriteRowStream(const CImageTile32& grid, CPackerEncode* out);
bool WriteRowStream(const CImageTile8& grid, CPackerEncode* out);
bool WriteRowStream(const CImageTile1& grid, CPackerEncode* out);
// What writing a grid of this width into a chunk holds beside the chunk writer: one row, and the
// scratch block of a compressed tile.
int64_t PixelStreamWorkingBytes(int64_t width);

// False, leaving the stream as far as it got, when a tile failed to compress.
bool WriteTileStream(const CImageTile32& grid, CBitStream* out);
bool WriteTileStream(const CImageTile8& grid, CBitStream* out);
bool WriteTileStream(const CImageTile1& grid, CBitStream* out);
// The same into the open chunk of a binary part (CPackerEncode::BeginChunk), as the tiles are
// compressed: a layer's stream is never held whole.
bool WriteTileStream(const CImageTile32& grid, CPackerEncode* out);
bool WriteTileStream(const CImageTile8& grid, CPackerEncode* out);
bool WriteTileStream(const CImageTile1& grid, CPackerEncode* out);

// True when the data was consumed to its end without fault. A row stream that ends cleanly frees
// the tiles left empty (32 bits: every alpha 0). False for a record cut short, a row outside the
// grid, a tile size other than 128, a tile outside the grid or out of row-major order (a tile
// named twice included), or a payload that does not inflate.
bool ReadRowStream(CImageTile32* grid, const uint8_t* data, int64_t length);
bool ReadRowStream(CImageTile8* grid, const uint8_t* data, int64_t length);
bool ReadRowStream(CImageTile1* grid, const uint8_t* data, int64_t length);
bool ReadTileStream(CImageTile32* grid, const uint8_t* data, int64_t length);
bool ReadTileStream(CImageTile8* grid, const uint8_t* data, int64_t length);
bool ReadTileStream(CImageTile1* grid, const uint8_t* data, int64_t length);

// The tiles ReadTileStream would make in a grid of tilesAcross x tilesDown tiles, from the records'
// headers alone (no payload is inflated): what reading the stream will cost, known before it starts.
int64_t CountTileStreamTiles(const uint8_t* data, int64_t length, int32_t tilesAcross, int32_t tilesDown);

// The same for a stored chunk read in order (formats/native/pack_chunk.h): the stream is never held
// whole. A record whose payload is larger than CChunkReader::kMaxTake is damaged (a tile's zlib
// stream is never near that size).
bool ReadTileStream(CImageTile32* grid, CChunkReader* in);
bool ReadTileStream(CImageTile8* grid, CChunkReader* in);
bool ReadTileStream(CImageTile1* grid, CChunkReader* in);
// With a layout, the position of every tile is marked in it.
int64_t CountTileStreamTiles(CChunkReader* in, int32_t tilesAcross, int32_t tilesDown, CTileLayout* layout = nullptr);

}  // namespace tavu
