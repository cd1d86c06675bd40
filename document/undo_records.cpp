// The record makers: the only way a step enters the history. Each opens a slot, stores what its
// kind needs and commits it.
#include <new>
#include <utility>

#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/undo_layer_frames.h"
#include "document/undo_pixels.h"

namespace tavu {

namespace {

template <class TGrid>
std::unique_ptr<CTilePacker<TGrid>> PackRect(const TGrid& grid, const NRECT& r, int32_t mode) {
    std::unique_ptr<CTilePacker<TGrid>> packer(new (std::nothrow) CTilePacker<TGrid>(mode));
    if (!packer || !packer->Pack(grid, r.x, r.y, r.width, r.height)) return nullptr;
    return packer;
}

std::unique_ptr<CMangaLayerPacked> PackLayer(const CMangaLayer* layer) {
    if (!layer) return nullptr;
    std::unique_ptr<CMangaLayerPacked> packed(new (std::nothrow) CMangaLayerPacked());
    if (!packed || !packed->Pack(*layer, layer->owner)) return nullptr;
    return packed;
}

// The visible objects of the layer that are selected in its list.
std::vector<int32_t> SelectedVisibleObjects(const CMangaLayer* layer) {
    std::vector<int32_t> out;
    if (!layer) return out;
    for (int32_t i = 0; i < layer->objects.Count(); ++i)
        if (layer->objects.Get(i)->prop.visible && layer->objects.IsSelected(i)) out.push_back(i);
    return out;
}

}  // namespace

TUndoData& CMangaUndo::Open(uint8_t kind, std::string caption) {
    TUndoData& record = BeginUndoRecord();
    record.kind = kind;
    record.caption = std::move(caption);
    return record;
}

bool CMangaUndo::Close(bool ok) {
    if (ok)
        CommitUndoRecord();
    else
        AbortUndoRecord();
    return ok;
}

bool CMangaUndo::PushTiles32(const CImageTile32* grid, const NRECT& rect, int32_t layerIndex,
                             std::string caption) {
    if (rect.IsEmpty()) return true;
    TUndoData& r = Open(kUndoTiles32, std::move(caption));
    r.rect = rect;
    r.value0 = layerIndex;
    r.packed32 = grid ? PackRect(*grid, rect, packMode) : nullptr;
    return Close(r.packed32 != nullptr);
}

bool CMangaUndo::PushTiles8(const CImageTile8* grid, const NRECT& rect, int32_t layerIndex,
                            std::string caption) {
    if (rect.IsEmpty()) return true;
    TUndoData& r = Open(kUndoTiles8, std::move(caption));
    r.rect = rect;
    r.value0 = layerIndex;
    r.packed8 = grid ? PackRect(*grid, rect, packMode) : nullptr;
    return Close(r.packed8 != nullptr);
}

bool CMangaUndo::PushTiles1(const CImageTile1* grid, const NRECT& rect, int32_t layerIndex,
                            std::string caption) {
    if (rect.IsEmpty()) return true;
    TUndoData& r = Open(kUndoTiles1, std::move(caption));
    r.rect = rect;
    r.value0 = layerIndex;
    r.packed1 = grid ? PackRect(*grid, rect, packMode) : nullptr;
    return Close(r.packed1 != nullptr);
}

bool CMangaUndo::PushSelection(const CImageTile8* mask, const NRECT& rect, int32_t selectIndex, uint8_t state,
                               std::string caption) {
    TUndoData& r = Open(kUndoSelection, std::move(caption));
    r.rect = rect;
    r.value0 = selectIndex;
    r.selectState = state;
    r.packed8 = mask ? PackRect(*mask, rect, packMode) : nullptr;
    return Close(r.packed8 != nullptr);
}

bool CMangaUndo::PushLayer(const CMangaLayer* layer, int32_t layerIndex, std::string caption) {
    TUndoData& r = Open(kUndoLayer, std::move(caption));
    r.value0 = layerIndex;
    r.packedLayer = PackLayer(layer);
    return Close(r.packedLayer != nullptr);
}

bool CMangaUndo::PushLayerInsert(int32_t layerIndex, std::string caption) {
    TUndoData& r = Open(kUndoLayerInsert, std::move(caption));
    r.value0 = layerIndex;
    return Close(true);
}

bool CMangaUndo::PushLayerDelete(const CMangaLayer* layer, int32_t layerIndex, std::string caption) {
    TUndoData& r = Open(kUndoLayerDelete, std::move(caption));
    r.value0 = layerIndex;
    r.packedLayer = PackLayer(layer);
    return Close(r.packedLayer != nullptr);
}

bool CMangaUndo::PushLayerMove(int32_t newIndex, int32_t oldIndex, std::string caption) {
    TUndoData& r = Open(kUndoLayerMove, std::move(caption));
    r.value0 = newIndex;
    r.value1 = oldIndex;
    return Close(true);
}

bool CMangaUndo::PushLayerProp(int32_t layerIndex, TMangaLayerProp prop, std::string caption) {
    TUndoData& r = Open(kUndoLayerProp, std::move(caption));
    r.value0 = layerIndex;
    r.layerProp = std::move(prop);
    return Close(true);
}

bool CMangaUndo::PushLayerMerge(const CMangaLayer* upper, int32_t upperIndex, const CMangaLayer* lower,
                                int32_t lowerIndex, bool colourFlag, std::string caption) {
    TUndoData& r = Open(kUndoLayerMerge, std::move(caption));
    r.value0 = upperIndex;
    r.value1 = lowerIndex;
    r.value2 = colourFlag ? 1 : 0;
    r.packedLayer = PackLayer(upper);
    r.packedLayer2 = PackLayer(lower);
    return Close(r.packedLayer && r.packedLayer2);
}

bool CMangaUndo::PushLayerOffset(const CMangaLayer* layer, int32_t layerIndex, int32_t dx, int32_t dy,
                                 std::string caption) {
    TUndoData& r = Open(kUndoLayerOffset, std::move(caption));
    r.rect = layer ? layer->GetGridFrame() : NRECT();
    r.value0 = layerIndex;
    r.value1 = dx;
    r.value2 = dy;
    return Close(true);
}

bool CMangaUndo::PushMoveSelected(CMangaLayer* layer, int32_t layerIndex, const CMangaSelect* select,
                                  const NRECT& rect, std::string caption) {
    TUndoData& r = Open(kUndoMoveSelected, std::move(caption));
    r.value0 = layerIndex;
    r.rect = rect;
    r.value1 = 0;
    if (select && select->owner) {
        for (int32_t i = 0; i < select->owner->GetSelectCount(); ++i)
            if (select->owner->GetSelectAt(i) == select) r.value1 = i;
    }
    bool ok = layer && select;
    if (ok) {
        r.selectState = select->shapeKind;
        ok = CopyLayerRectIntoRecord(layer, rect, &r);
    }
    if (ok) {
        r.selectTiles.reset(new (std::nothrow) CImageTile8());
        ok = r.selectTiles && r.selectTiles->Copy(select->mask);
    }
    return Close(ok);
}

bool CMangaUndo::PushCopySelected(CMangaLayer* layer, int32_t layerIndex, const NRECT& rect,
                                  std::string caption) {
    TUndoData& r = Open(kUndoCopySelected, std::move(caption));
    r.value0 = layerIndex;
    r.rect = rect;
    return Close(layer && CopyLayerRectIntoRecord(layer, rect, &r));
}

bool CMangaUndo::PushLayersOffset(const CMangaEngine* document, const std::vector<int32_t>& layerIndices,
                                  int32_t dx, int32_t dy, std::string caption) {
    TUndoData& r = Open(kUndoLayersOffset, std::move(caption));
    StoreMovedLayers(&r, document, layerIndices);
    r.value1 = dx;
    r.value2 = dy;
    return Close(true);
}

bool CMangaUndo::PushLayerPair(const CMangaLayer* layerA, const CMangaLayer* layerB, int32_t indexA,
                               int32_t indexB, std::string caption) {
    TUndoData& r = Open(kUndoLayerPair, std::move(caption));
    r.value0 = indexA;
    r.value1 = indexB;
    r.packedLayer = PackLayer(layerA);
    r.packedLayer2 = PackLayer(layerB);
    return Close(r.packedLayer && r.packedLayer2);
}

bool CMangaUndo::PushLayerLinks(const CMangaEngine* document, std::string caption) {
    TUndoData& r = Open(kUndoLayerLinks, std::move(caption));
    r.indices.clear();
    if (document)
        for (int32_t i = 0; i < document->GetLayerCount(); ++i)
            r.indices.push_back(document->GetLayerAt(i)->group);
    return Close(document != nullptr);
}

bool CMangaUndo::PushVectorObject(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                                  std::string caption) {
    TUndoData& r = Open(kUndoVectorObject, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    if (object) r.vectorObject.reset(new (std::nothrow) CMangaVector());
    if (r.vectorObject) r.vectorObject->Assign(*object, object->owner);
    return Close(r.vectorObject != nullptr);
}

bool CMangaUndo::PushVectorObjectInsert(int32_t layerIndex, int32_t objectIndex, std::string caption) {
    TUndoData& r = Open(kUndoVectorInsert, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    return Close(true);
}

bool CMangaUndo::PushVectorObjectDelete(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                                        std::string caption) {
    TUndoData& r = Open(kUndoVectorDelete, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    if (object) r.vectorObject.reset(new (std::nothrow) CMangaVector());
    if (r.vectorObject) r.vectorObject->Assign(*object, object->owner);
    return Close(r.vectorObject != nullptr);
}

bool CMangaUndo::PushVectorProp(TMangaVectorProp prop, int32_t layerIndex, int32_t objectIndex,
                                std::string caption) {
    TUndoData& r = Open(kUndoVectorProp, std::move(caption));
    r.vectorProp = std::move(prop);
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    return Close(true);
}

bool CMangaUndo::PushVectorObjectMove(int32_t layerIndex, int32_t newIndex, int32_t oldIndex,
                                      std::string caption) {
    TUndoData& r = Open(kUndoVectorMove, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = newIndex;
    r.value2 = oldIndex;
    return Close(true);
}

bool CMangaUndo::PushVectorsOffset(const CMangaLayer* layer, int32_t layerIndex, double dx, double dy,
                                   std::string caption) {
    TUndoData& r = Open(kUndoVectorsOffset, std::move(caption));
    r.value0 = layerIndex;
    r.real0 = dx;
    r.real1 = dy;
    r.indices = SelectedVisibleObjects(layer);
    return Close(true);
}

bool CMangaUndo::PushVectorsRotate(const CMangaLayer* layer, int32_t layerIndex, double angle, double cx,
                                   double cy, std::string caption) {
    TUndoData& r = Open(kUndoVectorsRotate, std::move(caption));
    r.value0 = layerIndex;
    r.real0 = angle;
    r.real1 = cx;
    r.real2 = cy;
    r.indices = SelectedVisibleObjects(layer);
    return Close(true);
}

bool CMangaUndo::PushFiller(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                            std::string caption) {
    TUndoData& r = Open(kUndoFiller, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    if (object) r.filler.reset(new (std::nothrow) CFiller());
    if (r.filler) r.filler->Assign(object->fills);
    return Close(r.filler != nullptr);
}

bool CMangaUndo::PushFillMove(int32_t layerIndex, int32_t objectIndex, int32_t newPosition,
                              int32_t oldPosition, std::string caption) {
    TUndoData& r = Open(kUndoFillMove, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    r.value2 = newPosition;
    r.value3 = oldPosition;
    return Close(true);
}

bool CMangaUndo::PushSimple(uint8_t kind, uint8_t param, std::string caption) {
    TUndoData& r = Open(kind, std::move(caption));
    r.param = param;
    return Close(true);
}

bool CMangaUndo::PushDocument(const CMangaEngine* document, std::string caption) {
    TUndoData& r = Open(kUndoDocument, std::move(caption));
    if (document) r.packedDocument.reset(new (std::nothrow) CMangaEnginePacked());
    const bool ok = r.packedDocument && r.packedDocument->Pack(*document);
    return Close(ok);
}

bool CMangaUndo::PushDpi(int32_t oldDpi, int32_t newDpi, std::string caption) {
    TUndoData& r = Open(kUndoDpi, std::move(caption));
    r.value0 = oldDpi;
    r.value1 = newDpi;
    return Close(true);
}

}  // namespace tavu
