// A packed copy of the tiles of one tile grid inside a rectangle, kept in memory by the undo
// history to put them back later.
//
// The stream holds little-endian 32-bit integers and byte blocks, each block padded with zeros to
// a multiple of 4 bytes: first N, the number of entries, then one entry per tile position of the
// rectangle widened to whole 128-pixel tiles, rows from top to bottom, left to right in a row.
// An entry is the tile column, the tile row and a code:
//   128  no tile at that position (12 bytes);
//   255  every pixel has one value: 1 byte (1-bit and 8-bit tiles) or 4 bytes (a 32-bit pixel as
//        stored), padded (16 bytes);
//   0, 1, 2  the tile raw, deflated (zlib) or FastLZ-packed: its length L and L bytes, padded.
// Raw tiles are 128 rows of 128 pixels, top row first (65536, 16384 and 2048 bytes).
#pragma once

#include <cstdint>
#include <vector>

#include "image/bit_stream.h"
#include "image/image_tile.h"

namespace tavu {

// Packing modes of the varying tiles.
constexpr int32_t kPackRaw = 0;
constexpr int32_t kPackZlib = 1;
constexpr int32_t kPackFastLz = 2;

// Tiles decoded from a packed stream, waiting to be put into a grid. Whatever was not installed
// is deleted with it.
template <class TGrid>
class CDecodedTiles {
public:
    using Tile = typename TGrid::Image;
    struct TEntry {
        int32_t column;
        int32_t row;
        // Null: the position holds no tile.
        Tile* tile;
    };
    std::vector<TEntry> entries;

    CDecodedTiles() = default;
    ~CDecodedTiles() { Discard(); }
    CDecodedTiles(const CDecodedTiles&) = delete;
    CDecodedTiles& operator=(const CDecodedTiles&) = delete;

    // Moves every tile into the grid, deleting the one it replaces; an absent entry deletes the
    // tile there. Cannot fail: the decoder checked every position against the grid's size.
    void Install(TGrid* grid);
    void Discard();
};

template <class TGrid>
class CTilePacker {
public:
    using Tile = typename TGrid::Image;

    // Entry codes.
    static constexpr int32_t kCodeNoTile = 128;
    static constexpr int32_t kCodeUniform = 255;
    // Bytes of one raw tile.
    static constexpr int64_t kRawBytes = int64_t(TGrid::kTileBytes);

    // Set once a Pack has succeeded; Unpack does nothing before.
    bool packed = false;
    int32_t mode;
    // The packed bytes, made once at the packed length rounded up to the next KiB (a megabyte or
    // more straight from the system).
    CBitStream stream{1024};

    explicit CTilePacker(int32_t packMode) : mode(packMode) {}
    CTilePacker(const CTilePacker&) = delete;
    CTilePacker& operator=(const CTilePacker&) = delete;

    // Replaces the stream by the grid's tiles meeting the pixel rectangle (positions outside the
    // grid count as absent). It holds nothing beside the new stream while it packs (the earlier
    // stream goes first). False when memory runs out, a compressor fails or the mode is unknown; the
    // packer then keeps its earlier stream when the tiles could not be packed, or nothing.
    bool Pack(const TGrid& grid, int32_t x, int32_t y, int32_t w, int32_t h);
    // What a packer of the mode holds once it has packed that rectangle of the grid (its capacity),
    // found by packing each tile and forgetting it, before anything is made; -1 when a compressor
    // fails or the mode is unknown. The rows of tiles are spread over the worker threads.
    static int64_t PackedBytes(const TGrid& grid, int32_t x, int32_t y, int32_t w, int32_t h,
                               int32_t packMode);

    // Writes the stream's tiles back into the grid: an absent entry deletes the tile there, the
    // others replace it. Tiles outside the packed rectangle are not touched. The whole stream is
    // decoded and checked first: a damaged or truncated entry, a tile that does not unpack to its
    // exact size or a tile position outside the grid leaves the grid as it was and answers false.
    // True without a change while nothing was packed.
    bool Unpack(TGrid* grid);
    // The first half of Unpack, for restores that must check several packers before changing
    // anything: decodes every entry for a grid of the given size in tiles. False, with `out`
    // empty, on any fault Unpack refuses.
    bool Decode(int32_t tilesAcross, int32_t tilesDown, CDecodedTiles<TGrid>* out);

    // True when unpacking would leave the grid as it is now: every tile of the grid lies where an
    // entry unpacks to its very pixels, and no entry holds a tile where the grid has none. Nothing
    // is made but a tile's worth on each worker thread; a damaged stream or memory running out
    // answer false. The grid's size is the caller's to compare.
    bool Holds(const TGrid& grid) const;

    // The tiles an Unpack makes (the positions that hold one), read from the entries without
    // unpacking them; -1 for a damaged stream.
    int64_t CountPackedTiles() const;

    // Bytes the packer holds: the capacity of its stream.
    int64_t GetCapacity() const { return stream.GetCapacity(); }
};

extern template class CDecodedTiles<CImageTile32>;
extern template class CDecodedTiles<CImageTile8>;
extern template class CDecodedTiles<CImageTile1>;
extern template class CTilePacker<CImageTile32>;
extern template class CTilePacker<CImageTile8>;
extern template class CTilePacker<CImageTile1>;

}  // namespace tavu
