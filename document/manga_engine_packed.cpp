#include "document/manga_engine_packed.h"

#include <new>
#include <string>

#include "document/manga_engine.h"
#include "image/tile_side.h"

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

bool CMangaEnginePacked::Unpack(CMangaEngine* document) {
    if (!engine || int32_t(layers.size()) != count) return false;

    // Everything decoded before the document changes.
    std::vector<CMangaLayerPacked::TDecoded> layerTiles(layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i]->Decode(&layerTiles[i])) return false;
    std::vector<CDecodedTiles<CImageTile8>> maskTiles(selections.size());
    for (size_t i = 0; i < selections.size(); ++i) {
        const TPackedSelection& s = selections[i];
        if (!s.selection->Decode(TilesFor(s.selectionWidth), TilesFor(s.selectionHeight), &maskTiles[i]))
            return false;
    }

    // The file the document belongs to and its save count are not part of the snapshot: a save
    // made since must not be forgotten, or the next save would go to the old name.
    const std::string name = document->name;
    const int32_t createTime = document->createTime;
    const int32_t rev = document->rev;
    const bool modified = document->modified;
    document->CopyStructure(*engine);
    document->name = name;
    document->createTime = createTime;
    document->rev = rev;
    document->modified = modified;
    if (document->GetLayerCount() != count || document->GetSelectCount() != int32_t(selections.size()))
        return false;
    bool ok = true;
    for (int32_t i = 0; i < count; ++i)
        ok = layers[size_t(i)]->Apply(document->GetLayerAt(i), document, &layerTiles[size_t(i)]) && ok;
    for (size_t i = 0; i < selections.size(); ++i) {
        CMangaSelect* select = document->GetSelectAt(int32_t(i));
        ok = select->mask.Resize(selections[i].selectionWidth, selections[i].selectionHeight) && ok;
        if (select->mask.tilesAcross == TilesFor(selections[i].selectionWidth) &&
            select->mask.tilesDown == TilesFor(selections[i].selectionHeight))
            maskTiles[i].Install(&select->mask);
        select->mipmap.ResizeLevels();
        select->ResizePreview();
        select->RebuildLevels();
        select->ants.Free();
        select->ants.Build(select->mask);
        select->shapeKind = selections[i].selectionState;
    }
    if (activeSelection >= 0) document->selects.SetCurrent(activeSelection);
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
