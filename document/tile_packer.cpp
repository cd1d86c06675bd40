#include "document/tile_packer.h"

#include <cstring>
#include <memory>
#include <new>

#include "document/fastlz.h"
#include "image/rect.h"
#include "support/buffer_compress.h"

namespace tavu {

namespace {

// Packing writes into a temporary stream growing in 1 MiB steps; the packer keeps a copy of the
// exact size.
constexpr int32_t kPackStep = 1 << 20;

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

struct TPackScratch {
    CBitStream stream{kPackStep};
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
bool CTilePacker<TGrid>::Pack(const TGrid& grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (mode != kPackRaw && mode != kPackZlib && mode != kPackFastLz) return false;
    NRECT r(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
    r.AlignToGrid(TGrid::kTileSize);
    r.Divide(TGrid::kTileSize);
    const int64_t entries = int64_t(r.width) * r.height;
    if (entries > INT32_MAX) return false;

    // The temporary stream and the work buffer are kept between packs: an undo step packs one
    // grid after another, and a fresh megabyte for each would be allocated and cleared again.
    TPackScratch& scratch = PackScratch();
    CBitStream& temp = scratch.stream;
    temp.Reset();
    uint8_t* work = nullptr;
    if (mode != kPackRaw) {
        work = scratch.Work(kRawBytes * 2);
        if (!work) return false;
    }
    bool ok = temp.WriteInt32(int32_t(entries));
    for (int32_t row = r.y; ok && row < r.Bottom(); ++row) {
        for (int32_t column = r.x; ok && column < r.Right(); ++column) {
            ok = temp.WriteInt32(column) && temp.WriteInt32(row);
            const Tile* tile = grid.GetTile(column, row);
            uint32_t value = 0;
            if (!ok) break;
            if (!tile) {
                ok = temp.WriteInt32(kCodeNoTile);
            } else if (UniformValue<TGrid>(*tile, &value)) {
                ok = temp.WriteInt32(kCodeUniform);
                if constexpr (TGrid::kIs32) {
                    ok = ok && temp.WriteInt32(int32_t(value));
                } else {
                    const uint8_t b = uint8_t(value);
                    ok = ok && temp.WriteBytes(&b, 1) && temp.AlignTo4(false);
                }
            } else {
                const void* raw = tile->pixels;
                const void* data = raw;
                int64_t length = kRawBytes;
                if (mode == kPackZlib) {
                    ok = DeflateBuffer(raw, kRawBytes, work, &length, kRawBytes * 2);
                    data = work;
                } else if (mode == kPackFastLz) {
                    length = FastLzCompress(raw, int32_t(kRawBytes), work);
                    ok = length > 0 && length <= kRawBytes * 2;
                    data = work;
                }
                ok = ok && temp.WriteInt32(mode) && temp.WriteInt32(int32_t(length)) &&
                     temp.WriteBytes(data, length) && temp.AlignTo4(false);
            }
        }
    }
    if (!ok) {
        temp.Clear();
        return false;
    }

    // The kept stream: a fresh buffer of the packed size. Should that allocation fail, the
    // packer is left holding nothing rather than a part of the tiles.
    stream.Clear();
    packed = stream.WriteBytes(temp.GetBuffer(), temp.GetLength());
    if (!packed) stream.Clear();
    // Only the first step stays for the next pack; what a large one grew is given back.
    if (temp.GetCapacity() > kPackStep) temp.Clear();
    return packed;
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
