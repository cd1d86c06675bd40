#include "document/manga_engine_packed.h"

#include <algorithm>
#include <new>
#include <string>

#include "document/manga_engine.h"
#include "image/tile_side.h"
#include "platform/memory_backstop.h"

namespace tavu {

CMangaEnginePacked::CMangaEnginePacked() = default;
CMangaEnginePacked::~CMangaEnginePacked() = default;

void CMangaEnginePacked::Clear() {
    // Layer copies belong to the document copy: the snapshots go first.
    layers.clear();
    selections.clear();
    engine.reset();
    count = 0;
    activeLayer = -1;
    activeSelection = -1;
}

bool CMangaEnginePacked::Pack(const CMangaEngine& source) {
    Clear();
    engine.reset(new (std::nothrow) CMangaEngine(source.align, source.system));
    if (!engine) return false;
    engine->CopyStructure(source);
    count = source.GetLayerCount();
    activeLayer = count > 0 ? source.GetActiveLayerIndex() : -1;
    bool ok = true;
    for (int32_t i = 0; ok && i < count; ++i) {
        std::unique_ptr<CMangaLayerPacked> layer(new (std::nothrow) CMangaLayerPacked());
        ok = layer && layer->Pack(*source.GetLayerAt(i), engine.get());
        layers.push_back(std::move(layer));
    }
    activeSelection = source.GetSelectCount() > 0 ? source.GetActiveSelectIndex() : -1;
    for (int32_t i = 0; ok && i < source.GetSelectCount(); ++i) {
        const CMangaSelect* select = source.GetSelectAt(i);
        TPackedSelection packed;
        packed.selection.reset(new (std::nothrow) CTilePacker<CImageTile8>(mode));
        const NRECT bounds = select->mask.GetTileBounds();
        ok = packed.selection &&
             packed.selection->Pack(select->mask, bounds.x, bounds.y, bounds.width, bounds.height);
        packed.selectionWidth = int32_t(select->mask.width);
        packed.selectionHeight = int32_t(select->mask.height);
        packed.selectionState = select->shapeKind;
        selections.push_back(std::move(packed));
    }
    if (!ok) Clear();
    return ok;
}

std::vector<int32_t> CMangaEnginePacked::HeldLayers(const CMangaEngine& document) const {
    std::vector<int32_t> held(layers.size(), -1);
    for (size_t i = 0; i < layers.size(); ++i) {
        for (int32_t k = 0; k < document.GetLayerCount() && held[i] < 0; ++k) {
            const CMangaLayer* current = document.GetLayerAt(k);
            if (current && layers[i] && std::find(held.begin(), held.end(), k) == held.end() &&
                layers[i]->HeldBy(*current))
                held[i] = k;
        }
    }
    return held;
}

std::vector<bool> CMangaEnginePacked::HeldSelections(const CMangaEngine& document) const {
    std::vector<bool> held(selections.size(), false);
    for (size_t i = 0; i < selections.size(); ++i) {
        const TPackedSelection& s = selections[i];
        const CMangaSelect* current = int32_t(i) < document.GetSelectCount() ? document.GetSelectAt(int32_t(i)) : nullptr;
        held[i] = current && s.selection && current->mask.width == uint32_t(s.selectionWidth) &&
                  current->mask.height == uint32_t(s.selectionHeight) &&
                  current->mask.tilesAcross == TilesFor(s.selectionWidth) &&
                  current->mask.tilesDown == TilesFor(s.selectionHeight) && s.selection->Holds(current->mask);
    }
    return held;
}

bool CMangaEnginePacked::Unpack(CMangaEngine* document) {
    if (!engine || int32_t(layers.size()) != count) return false;

    // A layer the document still holds as it was recorded keeps its pixels and reduced levels: a
    // command that added or painted one layer of a large page is taken back without decoding the
    // others, which would take the page's memory again beside them.
    const std::vector<int32_t> held = HeldLayers(*document);
    std::vector<CMangaLayer*> same(layers.size(), nullptr);
    for (size_t i = 0; i < layers.size(); ++i)
        if (held[i] >= 0) same[i] = document->GetLayerAt(held[i]);
    // Everything else decoded before the document changes, and the layers that take the kept
    // pixels over while the document's layers are made anew.
    std::vector<CMangaLayerPacked::TDecoded> layerTiles(layers.size());
    std::vector<std::unique_ptr<CMangaLayer>> kept(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        if (same[i]) {
            kept[i].reset(new (std::nothrow) CMangaLayer());
            if (!kept[i]) return false;
        } else if (!layers[i]->Decode(&layerTiles[i])) {
            return false;
        }
    }
    // So too a selection's mask still as recorded.
    const std::vector<bool> maskHeld = HeldSelections(*document);
    std::vector<CDecodedTiles<CImageTile8>> maskTiles(selections.size());
    std::vector<std::unique_ptr<CMangaSelect>> keptMasks(selections.size());
    for (size_t i = 0; i < selections.size(); ++i) {
        const TPackedSelection& s = selections[i];
        if (maskHeld[i]) {
            keptMasks[i].reset(new (std::nothrow) CMangaSelect());
            if (!keptMasks[i]) return false;
        } else if (!s.selection->Decode(TilesFor(s.selectionWidth), TilesFor(s.selectionHeight), &maskTiles[i])) {
            return false;
        }
    }

    // The file the document belongs to and its save count are not part of the snapshot: a save
    // made since must not be forgotten, or the next save would go to the old name.
    const std::string name = document->name;
    const int32_t createTime = document->createTime;
    const int32_t rev = document->rev;
    const bool modified = document->modified;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!same[i]) continue;
        CMangaLayerPacked::SwapPixels(kept[i].get(), same[i]);
        kept[i]->kind = same[i]->kind;
    }
    for (size_t i = 0; i < selections.size(); ++i) {
        if (!keptMasks[i]) continue;
        CMangaSelect* current = document->GetSelectAt(int32_t(i));
        keptMasks[i]->mask.Swap(current->mask);
        keptMasks[i]->mipmap.SwapReducedLevels(current->mipmap);
    }
    document->CopyStructure(*engine);
    document->name = name;
    document->createTime = createTime;
    document->rev = rev;
    document->modified = modified;
    if (document->GetLayerCount() != count || document->GetSelectCount() != int32_t(selections.size()))
        return false;
    bool ok = true;
    for (int32_t i = 0; i < count; ++i)
        ok = (kept[size_t(i)] ? layers[size_t(i)]->ApplyKeeping(document->GetLayerAt(i), document, kept[size_t(i)].get())
                              : layers[size_t(i)]->Apply(document->GetLayerAt(i), document, &layerTiles[size_t(i)])) &&
             ok;
    for (size_t i = 0; i < selections.size(); ++i) {
        CMangaSelect* select = document->GetSelectAt(int32_t(i));
        if (keptMasks[i]) {
            select->mask.Swap(keptMasks[i]->mask);
            select->mipmap.SwapReducedLevels(keptMasks[i]->mipmap);
            select->ResizePreview();
            select->UpdatePreview();
        } else {
            ok = select->mask.Resize(selections[i].selectionWidth, selections[i].selectionHeight) && ok;
            if (select->mask.tilesAcross == TilesFor(selections[i].selectionWidth) &&
                select->mask.tilesDown == TilesFor(selections[i].selectionHeight))
                maskTiles[i].Install(&select->mask);
            select->mipmap.ResizeLevels();
            select->ResizePreview();
            select->RebuildLevels();
        }
        select->ants.Free();
        select->ants.Build(select->mask);
        select->shapeKind = selections[i].selectionState;
    }
    if (activeSelection >= 0) document->selects.SetCurrent(activeSelection);
    // Taking a failed command back, memory has just run out: the copy of the active layer, as large
    // as the layer, waits for its first use, as after an open (a stroke then makes it under the
    // memory backstop).
    if (platform::Unwinding())
        document->SetActiveLayerCopyingLater(activeLayer);
    else
        document->SetActiveLayer(activeLayer);
    document->RefreshSelectionCopy();
    return ok;
}

int64_t CMangaEnginePacked::GetSize() const {
    if (!engine) return 0;
    int64_t size = engine->GetMemoryUsage();
    for (const TPackedSelection& s : selections)
        if (s.selection) size += s.selection->GetCapacity();
    for (const auto& layer : layers)
        if (layer) size += layer->GetSize();
    return size;
}

}  // namespace tavu
