#include "document/tile_packer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "document/fastlz.h"
#include "image/parallel_for.h"
#include "image/rect.h"
#include "support/buffer_compress.h"

namespace tavu {

namespace {

// A packed stream of a megabyte or more takes its memory straight from the system, and gives it
// back whole when the step that keeps it goes.
constexpr int64_t kSystemBlockBytes = int64_t(1) << 20;
// The stream's growth step: a packer holds its stream's length rounded up to the next step.
constexpr int64_t kStreamStep = 1024;

template <class TGrid>
typename TGrid::Image* NewTile() {
    using Tile = typename TGrid::Image;
    Tile* tile = new (std::nothrow) Tile();
    if (!tile) return nullptr;
    if (!tile->ResizeAsTile(TGrid::kTileSize) || !tile->pixels) {
        delete tile;
        return nullptr;
    }
    return tile;
}

// The value every pixel of the tile shares, as the stream stores it.
template <class TGrid>
bool UniformValue(const typename TGrid::Image& tile, uint32_t* value) {
    if constexpr (TGrid::kIs32) {
        return tile.IsUniform(value);
    } else {
        uint8_t v = 0;
        const bool uniform = tile.IsUniform(&v);
        *value = v;
        return uniform;
    }
}

template <class TGrid>
void FillTile(typename TGrid::Image* tile, uint32_t value) {
    if constexpr (TGrid::kIs32)
        tile->Fill(value);
    else if constexpr (TGrid::kIs8)
        tile->Fill(uint8_t(value));
    else
        tile->Fill(uint8_t(value & 1));
}

// The buffer a tile is compressed into, kept by each thread between packs: an undo step packs one
// grid after another, tile by tile.
struct TPackScratch {
    std::unique_ptr<uint8_t[]> work;
    int64_t workBytes = 0;

    // A work buffer of at least n bytes; null when memory runs out.
    uint8_t* Work(int64_t n) {
        if (workBytes < n) {
            work.reset(new (std::nothrow) uint8_t[size_t(n)]);
            workBytes = work ? n : 0;
        }
        return work.get();
    }
};

TPackScratch& PackScratch() {
    thread_local TPackScratch scratch;
    return scratch;
}

// One entry of the stream as it will be written: the code, and the uniform value or the bytes.
struct TPackedEntry {
    int32_t code = 0;
    uint32_t value = 0;
    const void* data = nullptr;
    int64_t length = 0;

    // Bytes the entry takes in the stream: position, code and what follows, padded to 4.
    int64_t StreamBytes() const {
        if (code == 128) return 12;
        if (code == 255) return 16;
        return 16 + ((length + 3) & ~int64_t(3));
    }
};

// The entry of the tile (null: none there), its bytes compressed into the thread's work buffer;
// false when a compressor fails or memory runs out.
template <class TGrid>
bool EncodeTile(const typename TGrid::Image* tile, int32_t mode, TPackedEntry* entry) {
    constexpr int64_t kRawBytes = int64_t(TGrid::kTileBytes);
    *entry = TPackedEntry();
    if (!tile) {
        entry->code = 128;
        return true;
    }
    if (UniformValue<TGrid>(*tile, &entry->value)) {
        entry->code = 255;
        return true;
    }
    entry->code = mode;
    entry->data = tile->pixels;
    entry->length = kRawBytes;
    if (mode == kPackRaw) return true;
    uint8_t* work = PackScratch().Work(kRawBytes * 2);
    if (!work) return false;
    entry->data = work;
    if (mode == kPackZlib) return DeflateBuffer(tile->pixels, kRawBytes, work, &entry->length, kRawBytes * 2);
    entry->length = FastLzCompress(tile->pixels, int32_t(kRawBytes), work);
    return entry->length > 0 && entry->length <= kRawBytes * 2;
}

template <class TGrid>
bool WriteEntry(CBitStream* s, int32_t column, int32_t row, const TPackedEntry& e) {
    if (!s->WriteInt32(column) || !s->WriteInt32(row) || !s->WriteInt32(e.code)) return false;
    if (e.code == 128) return true;
    if (e.code == 255) {
        if constexpr (TGrid::kIs32) return s->WriteInt32(int32_t(e.value));
        const uint8_t b = uint8_t(e.value);
        return s->WriteBytes(&b, 1) && s->AlignTo4(false);
    }
    return s->WriteInt32(int32_t(e.length)) && s->WriteBytes(e.data, e.length) && s->AlignTo4(false);
}

// The tile positions of the pixel rectangle, widened to whole tiles: false when there are too many.
template <class TGrid>
bool TileRect(int32_t x, int32_t y, int32_t w, int32_t h, NRECT* r) {
    *r = NRECT(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
    r->AlignToGrid(TGrid::kTileSize);
    r->Divide(TGrid::kTileSize);
    return int64_t(r->width) * r->height <= INT32_MAX;
}

// The length of the stream that packs the tile rectangle, each tile compressed and forgotten, the
// rows of tiles spread over the worker threads; -1 when a compressor fails.
template <class TGrid>
int64_t StreamLength(const TGrid& grid, const NRECT& r, int32_t mode) {
    std::vector<int64_t> rows(size_t(std::max(r.height, 0)), 0);
    ParallelFor(r.height, [&](int32_t i) {
        int64_t sum = 0;
        for (int32_t column = r.x; column < r.Right() && sum >= 0; ++column) {
            TPackedEntry e;
            sum = EncodeTile<TGrid>(grid.GetTile(column, r.y + i), mode, &e) ? sum + e.StreamBytes() : -1;
        }
        rows[size_t(i)] = sum;
    });
    int64_t length = 4;
    for (int64_t row : rows) {
        if (row < 0) return -1;
        length += row;
    }
    return length;
}

// What a stream of that length holds: its buffer, grown by whole steps.
int64_t StreamCapacity(int64_t length) {
    return (length / kStreamStep + 1) * kStreamStep;
}

int32_t Int32At(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The offset just past the entry at `offset` of a stream of `length` bytes, -1 when the entry is
// cut short or gives a negative length; *present tells whether it holds a tile.
int64_t EntryEnd(const uint8_t* p, int64_t length, int64_t offset, bool* present) {
    if (offset + 12 > length) return -1;
    const int32_t code = Int32At(p + offset + 8);
    offset += 12;
    *present = code != 128;
    if (code == 128) return offset;
    if (code == 255) return offset + 4;
    if (offset + 4 > length) return -1;
    const int64_t bytes = Int32At(p + offset);
    return bytes < 0 ? -1 : offset + 4 + ((bytes + 3) & ~int64_t(3));
}

// True when the entry at e (within the stream) unpacks to the tile as it is.
template <class TGrid>
bool EntryHolds(const uint8_t* e, const typename TGrid::Image* tile) {
    constexpr int64_t kRawBytes = int64_t(TGrid::kTileBytes);
    const int32_t code = Int32At(e + 8);
    if (code == 128) return tile == nullptr;
    if (!tile || !tile->pixels) return false;
    if (code == 255) {
        uint32_t value = 0;
        if (!UniformValue<TGrid>(*tile, &value)) return false;
        if constexpr (TGrid::kIs32) return uint32_t(Int32At(e + 12)) == value;
        return e[12] == uint8_t(value);
    }
    const int32_t length = Int32At(e + 12);
    const uint8_t* data = e + 16;
    if (code == kPackRaw) return length == kRawBytes && std::memcmp(data, tile->pixels, size_t(kRawBytes)) == 0;
    uint8_t* work = PackScratch().Work(kRawBytes * 2);
    if (!work) return false;
    bool ok = false;
    if (code == kPackZlib) {
        int64_t unpacked = 0;
        ok = InflateBuffer(data, length, work, &unpacked, kRawBytes) && unpacked == kRawBytes;
    } else if (code == kPackFastLz) {
        ok = FastLzDecompress(data, length, work, int32_t(kRawBytes)) == kRawBytes;
    }
    return ok && std::memcmp(work, tile->pixels, size_t(kRawBytes)) == 0;
}

bool CanRead(const CBitStream& s, int64_t n) {
    return n >= 0 && s.GetLength() - s.GetBytePos() >= n;
}

bool ReadInt(CBitStream* s, int32_t* value) {
    if (!CanRead(*s, 4)) return false;
    *value = s->ReadInt32();
    return true;
}

}  // namespace

template <class TGrid>
void CDecodedTiles<TGrid>::Install(TGrid* grid) {
    for (TEntry& e : entries) {
        Tile*& slot = grid->tiles[int64_t(e.row) * grid->tilesAcross + e.column];
        delete slot;
        slot = e.tile;
        e.tile = nullptr;
    }
    entries.clear();
}

template <class TGrid>
void CDecodedTiles<TGrid>::Discard() {
    for (TEntry& e : entries) delete e.tile;
    entries.clear();
}

template <class TGrid>
int64_t CTilePacker<TGrid>::PackedBytes(const TGrid& grid, int32_t x, int32_t y, int32_t w, int32_t h,
                                        int32_t packMode) {
    NRECT r;
    if ((packMode != kPackRaw && packMode != kPackZlib && packMode != kPackFastLz) ||
        !TileRect<TGrid>(x, y, w, h, &r))
        return -1;
    const int64_t length = StreamLength(grid, r, packMode);
    return length < 0 ? -1 : StreamCapacity(length);
}

template <class TGrid>
bool CTilePacker<TGrid>::Pack(const TGrid& grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    NRECT r;
    if ((mode != kPackRaw && mode != kPackZlib && mode != kPackFastLz) || !TileRect<TGrid>(x, y, w, h, &r))
        return false;
    // The stream is measured first, each tile packed and forgotten, so that it is made once at its
    // size and nothing beside it holds the packed tiles meanwhile.
    const int64_t length = StreamLength(grid, r, mode);
    if (length < 0) return false;
    stream.Clear();
    packed = false;
    const int64_t capacity = StreamCapacity(length);
    if (!(capacity >= kSystemBlockBytes ? stream.ReserveSystemBlock(capacity) : stream.Reserve(length)))
        return false;
    bool ok = stream.WriteInt32(int32_t(int64_t(r.width) * r.height));
    for (int32_t row = r.y; ok && row < r.Bottom(); ++row) {
        for (int32_t column = r.x; ok && column < r.Right(); ++column) {
            TPackedEntry e;
            ok = EncodeTile<TGrid>(grid.GetTile(column, row), mode, &e) &&
                 WriteEntry<TGrid>(&stream, column, row, e);
        }
    }
    // The tiles pack as they did when the stream was measured; anything else is a fault.
    packed = ok && stream.GetLength() == length && stream.GetCapacity() == capacity;
    if (!packed) stream.Clear();
    return packed;
}

template <class TGrid>
int64_t CTilePacker<TGrid>::CountPackedTiles() const {
    if (!packed) return 0;
    const uint8_t* p = stream.GetBuffer();
    const int64_t length = stream.GetLength();
    if (length < 4 || Int32At(p) < 0) return -1;
    int64_t offset = 4, tiles = 0;
    for (int32_t i = Int32At(p); i > 0; --i) {
        bool present = false;
        offset = EntryEnd(p, length, offset, &present);
        if (offset < 0) return -1;
        tiles += present ? 1 : 0;
    }
    return offset <= length ? tiles : -1;
}

template <class TGrid>
bool CTilePacker<TGrid>::Decode(int32_t tilesAcross, int32_t tilesDown, CDecodedTiles<TGrid>* out) {
    out->Discard();
    if (!packed) return true;
    stream.Rewind();
    int32_t count = 0;
    // Every entry takes at least 12 bytes, so a larger count is damage, not a huge snapshot.
    if (!ReadInt(&stream, &count) || count < 0 || !CanRead(stream, int64_t(count) * 12)) return false;
    out->entries.reserve(size_t(count));

    // One entry; false on damage.
    auto decodeEntry = [&]() -> bool {
        int32_t column = 0, row = 0, code = 0;
        if (!ReadInt(&stream, &column) || !ReadInt(&stream, &row) || !ReadInt(&stream, &code)) return false;
        const bool inside = uint32_t(column) < uint32_t(tilesAcross) && uint32_t(row) < uint32_t(tilesDown);
        if (code == kCodeNoTile) {
            // Positions past the grid's edge are stored as absent; there is nothing to delete.
            if (inside) out->entries.push_back({column, row, nullptr});
            return true;
        }
        if (!inside) return false;
        Tile* tile = NewTile<TGrid>();
        if (!tile) return false;
        out->entries.push_back({column, row, tile});
        uint8_t* pixels = reinterpret_cast<uint8_t*>(tile->pixels);
        if (code == kCodeUniform) {
            uint32_t value = 0;
            if constexpr (TGrid::kIs32) {
                int32_t v = 0;
                if (!ReadInt(&stream, &v)) return false;
                value = uint32_t(v);
            } else {
                uint8_t b = 0;
                if (!CanRead(stream, 4) || !stream.ReadBytes(&b, 1) || !stream.SkipToAlign(4)) return false;
                value = b;
            }
            FillTile<TGrid>(tile, value);
            return true;
        }
        int32_t length = 0;
        if (!ReadInt(&stream, &length) || length <= 0 || length > kRawBytes * 2) return false;
        if (!CanRead(stream, (int64_t(length) + 3) & ~int64_t(3))) return false;
        const uint8_t* data = stream.GetBuffer() + stream.GetBytePos();
        bool ok = false;
        if (code == kPackRaw) {
            ok = length == kRawBytes;
            if (ok) std::memcpy(pixels, data, size_t(kRawBytes));
        } else if (code == kPackZlib) {
            int64_t unpacked = 0;
            ok = InflateBuffer(data, length, pixels, &unpacked, kRawBytes) && unpacked == kRawBytes;
        } else if (code == kPackFastLz) {
            ok = FastLzDecompress(data, length, pixels, int32_t(kRawBytes)) == kRawBytes;
        }
        return ok && stream.SkipBytes(length) && stream.SkipToAlign(4);
    };

    for (int32_t i = 0; i < count; ++i) {
        if (!decodeEntry()) {
            out->Discard();
            return false;
        }
    }
    return true;
}

template <class TGrid>
bool CTilePacker<TGrid>::Holds(const TGrid& grid) const {
    if (!packed) return false;
    const uint8_t* p = stream.GetBuffer();
    const int64_t length = stream.GetLength();
    const int64_t across = grid.tilesAcross, down = grid.tilesDown;
    if (length < 4) return false;
    const int64_t count = Int32At(p);
    // Every entry takes at least 12 bytes.
    if (count < 0 || count * 12 > length) return false;
    // The entries inside the grid, found one after another (each position after the one before, so
    // that none comes twice), then compared on the worker threads.
    struct TEntryAt {
        int32_t column, row;
        int64_t offset;
    };
    std::vector<TEntryAt> entries;
    try {
        entries.reserve(size_t(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    int64_t offset = 4, last = -1, present = 0;
    for (int64_t i = 0; i < count; ++i) {
        if (offset + 12 > length) return false;
        const int32_t column = Int32At(p + offset), row = Int32At(p + offset + 4);
        bool tile = false;
        const int64_t end = EntryEnd(p, length, offset, &tile);
        if (end < 0) return false;
        if (uint32_t(column) < uint32_t(across) && uint32_t(row) < uint32_t(down)) {
            const int64_t position = int64_t(row) * across + column;
            if (position <= last) return false;
            last = position;
            entries.push_back({column, row, offset});
        } else if (tile) {
            return false;
        }
        present += tile ? 1 : 0;
        offset = end;
    }
    // No tile of the grid lies where the stream has none.
    if (offset > length || grid.CountTiles() != present) return false;
    std::atomic<bool> same{true};
    ParallelFor(int32_t(entries.size()), [&](int32_t i) {
        if (!same.load(std::memory_order_relaxed)) return;
        const TEntryAt& e = entries[size_t(i)];
        if (!EntryHolds<TGrid>(p + e.offset, grid.GetTile(e.column, e.row)))
            same.store(false, std::memory_order_relaxed);
    });
    return same.load();
}

template <class TGrid>
bool CTilePacker<TGrid>::Unpack(TGrid* grid) {
    CDecodedTiles<TGrid> decoded;
    if (!Decode(grid->tilesAcross, grid->tilesDown, &decoded)) return false;
    decoded.Install(grid);
    return true;
}

template class CDecodedTiles<CImageTile32>;
template class CDecodedTiles<CImageTile8>;
template class CDecodedTiles<CImageTile1>;
template class CTilePacker<CImageTile32>;
template class CTilePacker<CImageTile8>;
template class CTilePacker<CImageTile1>;

}  // namespace tavu
