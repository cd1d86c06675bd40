// Fuzz target of the undo snapshot unpacking: the input is taken as the packed tile stream of a tile
// packer, of a layer snapshot or of one part of a whole-document snapshot. Its first byte picks the
// reader (and, for the tile packers, the size of the grid), the rest is copied into the stream. A
// stream that is refused must leave the grid, layer or document exactly as it was; one that is taken
// must be taken back the same way after the result is packed again in every packing mode. (The
// stream's own buffer grows in whole KiB; the block decoders it calls have targets of their own with
// buffers of exact size.)
//
// Built with the rest of the fuzz targets; it needs sorvel_core.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "document/manga_engine_packed.h"
#include "document/manga_layer_packed.h"
#include "document/tile_packer.h"
#include "image/tile_test_util.h"

namespace {

using namespace tavu;
using testing_util::SameTiles;

// Tiles of every form the packer stores differently: absent, of one value, nearly empty, and varying
// throughout. Written as raw bytes, so that a run stays quick.
template <class TGrid>
void FillSample(TGrid* grid, uint32_t seed) {
    for (int32_t row = 0; row < grid->tilesDown; ++row) {
        for (int32_t column = 0; column < grid->tilesAcross; ++column) {
            const uint32_t form = (seed + uint32_t(row) * 3 + uint32_t(column)) % 4;
            if (form == 0) continue;
            auto* tile = grid->GetOrCreateTile(column, row);
            if (!tile) std::abort();
            uint8_t* bytes = reinterpret_cast<uint8_t*>(tile->pixels);
            if (form == 1) {
                std::memset(bytes, int(seed * 37 | 1), TGrid::kTileBytes);
            } else if (form == 2) {
                bytes[seed % TGrid::kTileBytes] = 0x5A;
            } else {
                for (size_t i = 0; i < TGrid::kTileBytes; ++i) bytes[i] = uint8_t(i / 61 + i * seed);
            }
        }
    }
}

template <class TPacker>
void SetStream(TPacker* packer, const uint8_t* data, size_t size) {
    packer->stream.Clear();
    if (size && !packer->stream.WriteBytes(data, int64_t(size))) std::abort();
    packer->packed = true;
}

// Packs the grid whole in the mode and unpacks it into an empty grid of its size: the same tiles must
// come back.
template <class TGrid>
void CheckRepack(const TGrid& grid, int32_t mode) {
    CTilePacker<TGrid> packer(mode);
    if (!packer.Pack(grid, 0, 0, int32_t(grid.width), int32_t(grid.height))) std::abort();
    TGrid back;
    if (!back.Resize(int32_t(grid.width), int32_t(grid.height)) || !packer.Unpack(&back)) std::abort();
    if (!SameTiles(back, grid)) std::abort();
}

// The stream unpacked into a grid of 1 to 3 tiles each way (the last column and row partly inside the
// image) that already holds tiles; what it takes is packed again in one of the three modes.
template <class TGrid>
void FuzzTilePacker(uint8_t shape, const uint8_t* data, size_t size) {
    const int32_t w = (1 + shape % 3) * 128 - (shape & 0x40 ? 57 : 0);
    const int32_t h = (1 + (shape >> 2) % 3) * 128 - (shape & 0x80 ? 3 : 0);
    TGrid grid;
    if (!grid.Resize(w, h)) std::abort();
    FillSample(&grid, shape);
    TGrid before;
    if (!before.Copy(grid)) std::abort();

    CTilePacker<TGrid> packer(kPackFastLz);
    SetStream(&packer, data, size);
    if (!packer.Unpack(&grid)) {
        if (!SameTiles(grid, before)) std::abort();
        return;
    }
    CheckRepack(grid, int32_t(shape >> 4) % 3);
}

// A document with a layer of every kind and a selection, all holding pixels.
std::unique_ptr<CMangaEngine> MakeSampleDocument() {
    auto doc = testing_util::MakeDocument(300, 140, CMangaLayer::kKind32);
    testing_util::AddLayer(doc.get(), CMangaLayer::kKind8);
    testing_util::AddLayer(doc.get(), CMangaLayer::kKind1);
    testing_util::AddLayer(doc.get(), CMangaLayer::kKindVector);
    FillSample(&doc->GetLayerAt(0)->tiles32, 1);
    FillSample(&doc->GetLayerAt(1)->tiles8, 2);
    FillSample(&doc->GetLayerAt(2)->tiles1, 3);
    if (doc->GetSelectCount() == 0) {
        int32_t index = 0;
        doc->AddSelection(&index);
    }
    FillSample(&doc->GetSelectAt(0)->mask, 4);
    return doc;
}

// The packer of a layer snapshot, whatever its depth; false for a vector layer.
bool SetLayerStream(CMangaLayerPacked* packed, const uint8_t* data, size_t size) {
    if (packed->packed32)
        SetStream(packed->packed32.get(), data, size);
    else if (packed->packed8)
        SetStream(packed->packed8.get(), data, size);
    else if (packed->packed1)
        SetStream(packed->packed1.get(), data, size);
    else
        return false;
    return true;
}

bool SameLayerPixels(const CMangaLayer& a, const CMangaLayer& b) {
    return a.kind == b.kind && SameTiles(a.tiles32, b.tiles32) && SameTiles(a.tiles8, b.tiles8) &&
           SameTiles(a.tiles1, b.tiles1);
}

// Copies of every layer's grids and every selection mask, to compare a document against.
struct DocumentPixels {
    std::vector<std::unique_ptr<CMangaLayer>> layers;
    std::vector<std::unique_ptr<CImageTile8>> masks;

    explicit DocumentPixels(const CMangaEngine& doc) {
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            auto copy = std::make_unique<CMangaLayer>();
            const CMangaLayer& layer = *doc.GetLayerAt(i);
            copy->kind = layer.kind;
            if (!copy->tiles32.Copy(layer.tiles32) || !copy->tiles8.Copy(layer.tiles8) ||
                !copy->tiles1.Copy(layer.tiles1))
                std::abort();
            layers.push_back(std::move(copy));
        }
        for (int32_t i = 0; i < doc.GetSelectCount(); ++i) {
            masks.push_back(std::make_unique<CImageTile8>());
            if (!masks.back()->Copy(doc.GetSelectAt(i)->mask)) std::abort();
        }
    }
    bool Same(const CMangaEngine& doc) const {
        if (int32_t(layers.size()) != doc.GetLayerCount() || int32_t(masks.size()) != doc.GetSelectCount())
            return false;
        for (size_t i = 0; i < layers.size(); ++i)
            if (!SameLayerPixels(*layers[i], *doc.GetLayerAt(int32_t(i)))) return false;
        for (size_t i = 0; i < masks.size(); ++i)
            if (!SameTiles(*masks[i], doc.GetSelectAt(int32_t(i))->mask)) return false;
        return true;
    }
};

// One layer's snapshot with the input as its tiles, unpacked into that layer.
void FuzzLayer(uint8_t pick, const uint8_t* data, size_t size) {
    auto doc = MakeSampleDocument();
    CMangaLayer* layer = doc->GetLayerAt(pick % 3);
    CMangaLayerPacked packed;
    if (!packed.Pack(*layer, doc.get()) || !SetLayerStream(&packed, data, size)) std::abort();
    const DocumentPixels before(*doc);
    if (!packed.Unpack(layer, doc.get())) {
        if (!before.Same(*doc)) std::abort();
        return;
    }
    CMangaLayerPacked again;
    if (!again.Pack(*layer, doc.get())) std::abort();
    const DocumentPixels taken(*doc);
    FillSample(&layer->tiles32, 9);
    if (!again.Unpack(layer, doc.get()) || !taken.Same(*doc)) std::abort();
}

// A whole-document snapshot with the input as the tiles of one layer or of the selection mask.
void FuzzDocument(uint8_t pick, const uint8_t* data, size_t size) {
    auto doc = MakeSampleDocument();
    CMangaEnginePacked packed;
    if (!packed.Pack(*doc)) std::abort();
    const size_t part = pick % 4;
    if (part < 3) {
        if (!SetLayerStream(packed.layers[part].get(), data, size)) std::abort();
    } else {
        SetStream(packed.selections[0].selection.get(), data, size);
    }
    const DocumentPixels before(*doc);
    if (!packed.Unpack(doc.get())) {
        if (!before.Same(*doc)) std::abort();
        return;
    }
    CMangaEnginePacked again;
    if (!again.Pack(*doc)) std::abort();
    const DocumentPixels taken(*doc);
    FillSample(&doc->GetLayerAt(0)->tiles32, 9);
    if (!again.Unpack(doc.get()) || !taken.Same(*doc)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    // The stream in a buffer of exactly its size, so that a read past it is caught.
    const size_t n = size - 2;
    std::unique_ptr<uint8_t[]> stream(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(stream.get(), data + 2, n);

    const uint8_t arg = data[1];
    switch (data[0] % 5) {
        case 0:
            FuzzTilePacker<CImageTile32>(arg, stream.get(), n);
            break;
        case 1:
            FuzzTilePacker<CImageTile8>(arg, stream.get(), n);
            break;
        case 2:
            FuzzTilePacker<CImageTile1>(arg, stream.get(), n);
            break;
        case 3:
            FuzzLayer(arg, stream.get(), n);
            break;
        default:
            FuzzDocument(arg, stream.get(), n);
            break;
    }
    return 0;
}
