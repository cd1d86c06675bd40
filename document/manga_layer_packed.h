// A snapshot of one whole layer for the undo history: a copy of the layer without pixels (kind,
// properties, name, id, link group, size, halftone set-up, vector objects, thumbnails) and the
// packed tiles of the grid of its kind. A vector layer has no packer; the halftone tiles of an
// 8-bit layer are not packed but rebuilt when the snapshot is restored.
#pragma once

#include <cstdint>
#include <memory>

#include "document/manga_layer.h"
#include "document/tile_packer.h"

namespace tavu {

class CMangaEngine;

class CMangaLayerPacked {
public:
    // The decoded pixels of a snapshot, checked and ready to be put into a layer.
    struct TDecoded {
        CDecodedTiles<CImageTile32> tiles32;
        CDecodedTiles<CImageTile8> tiles8;
        CDecodedTiles<CImageTile1> tiles1;
    };

    // The property copy; owned.
    std::unique_ptr<CMangaLayer> layer;
    // Packing mode of the tile packer; FastLZ, never changed.
    int32_t mode = kPackFastLz;
    // The size of the layer's grid of its kind, or the vector size of a vector layer.
    int32_t width = 0;
    int32_t height = 0;
    // Only the packer of the layer's depth exists.
    std::unique_ptr<CTilePacker<CImageTile32>> packed32;
    std::unique_ptr<CTilePacker<CImageTile8>> packed8;
    std::unique_ptr<CTilePacker<CImageTile1>> packed1;

    CMangaLayerPacked() = default;
    ~CMangaLayerPacked() = default;
    CMangaLayerPacked(const CMangaLayerPacked&) = delete;
    CMangaLayerPacked& operator=(const CMangaLayerPacked&) = delete;

    // Deletes the copy and the packers.
    void Clear();

    // Snapshot of the whole layer; the copy belongs to owner. False, holding nothing, when
    // memory runs out or packing fails.
    bool Pack(const CMangaLayer& source, CMangaEngine* owner);

    // Restores the target from the snapshot: it takes the saved kind, properties, objects and
    // thumbnails and the saved pixels with rebuilt reduced levels (an 8-bit layer also its
    // halftone tiles); the grids of the other depths are emptied. Histograms and the reduced
    // vector image are left to the caller. False, with the target unchanged, for an empty
    // snapshot or damaged packed tiles.
    bool Unpack(CMangaLayer* target, CMangaEngine* document);
    // Unpack in two halves, for restores that check several snapshots before changing anything.
    bool Decode(TDecoded* out);
    // Cannot meet damage any more; false only when memory for the grid runs out.
    bool Apply(CMangaLayer* target, CMangaEngine* document, TDecoded* decoded) const;

    // True when the raster layer holds the snapshot's pixels as they were packed: the same layer
    // (its id), kind and size, every tile as recorded. Its pixels need not be decoded to restore it.
    bool HeldBy(const CMangaLayer& current) const;
    // Apply with the pixels and reduced levels (and histograms) of `from`, a layer the snapshot is
    // HeldBy, moved over rather than decoded: nothing of its size is made. `from` is left empty.
    bool ApplyKeeping(CMangaLayer* target, CMangaEngine* document, CMangaLayer* from) const;
    // The grids of every depth with their reduced levels, and the histograms, exchanged between two
    // layers, allocating nothing.
    static void SwapPixels(CMangaLayer* a, CMangaLayer* b);

    // Bytes charged for the snapshot: the capacity of the packer's stream, or the copy's memory
    // estimate for a vector layer; 0 when empty.
    int64_t GetSize() const;
};

}  // namespace tavu
