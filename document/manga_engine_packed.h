// A snapshot of a whole document for the undo history: a document copy holding the properties,
// the canvas size and as many empty layers and selections as the source, one layer snapshot per
// layer, and every selection's packed mask with its state, so that each selection comes back in
// its own slot and the active one stays active.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/manga_layer_packed.h"
#include "document/tile_packer.h"

namespace tavu {

class CMangaEngine;

class CMangaEnginePacked {
public:
    // One selection of the document: its packed mask, the mask's size and its state (nothing,
    // rectangle, other mask, whole canvas).
    struct TPackedSelection {
        std::unique_ptr<CTilePacker<CImageTile8>> selection;
        int32_t selectionWidth = 0;
        int32_t selectionHeight = 0;
        uint8_t selectionState = 0;
    };

    // Owner of the layer copies; owned.
    std::unique_ptr<CMangaEngine> engine;
    // One snapshot per layer, index 0 at the bottom.
    std::vector<std::unique_ptr<CMangaLayerPacked>> layers;
    // Packing mode of the selection masks; FastLZ, never changed.
    int32_t mode = kPackFastLz;
    int32_t count = 0;
    // -1 when the document had no layers.
    int32_t activeLayer = -1;
    std::vector<TPackedSelection> selections;
    // -1 when the document had no selections.
    int32_t activeSelection = -1;

    CMangaEnginePacked();
    ~CMangaEnginePacked();
    CMangaEnginePacked(const CMangaEnginePacked&) = delete;
    CMangaEnginePacked& operator=(const CMangaEnginePacked&) = delete;

    void Clear();

    // Snapshot of the whole document. False, holding nothing, when memory runs out or packing
    // fails.
    bool Pack(const CMangaEngine& source);

    // Restores the document: properties and canvas size, every layer, every selection into its
    // own slot with its levels, preview and outline rebuilt, the active selection and the active
    // layer. The save bookkeeping (name, creation time, revision, modified mark) stays as it is. Every packed
    // part is decoded and checked first: false, with the document unchanged, when the snapshot is empty or
    // any part is damaged.
    bool Unpack(CMangaEngine* document);
    // For each layer snapshot, the index of the document's layer that still holds it as recorded
    // (CMangaLayerPacked::HeldBy), or -1: Unpack keeps that layer's pixels rather than decoding
    // them. Each tile of such a layer is unpacked once to compare it.
    std::vector<int32_t> HeldLayers(const CMangaEngine& document) const;
    // For each selection snapshot, whether the document's selection in its slot still has the mask
    // as recorded: Unpack keeps that mask and its levels.
    std::vector<bool> HeldSelections(const CMangaEngine& document) const;

    // Bytes charged: the copy's memory estimate, the masks' stream capacities and every layer
    // snapshot's size; 0 when empty.
    int64_t GetSize() const;
};

}  // namespace tavu
