// The record makers: the only way a step enters the history. Each builds its record aside, with
// the snapshot its kind needs, and commits it; a snapshot that cannot be made throws before the
// history changes.
#include <new>
#include <utility>

#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/undo_layer_frames.h"
#include "document/undo_pixels.h"

namespace tavu {

namespace {

// A snapshot that could not be made: nothing is recorded, and the change must not be made.
[[noreturn]] void NoSnapshot() { throw std::bad_alloc(); }

// Packs the pixels at once, so a maker has to be called before the change it records. A failure
// leaves by exception, before the maker reaches Record.
template <class TGrid>
std::unique_ptr<CTilePacker<TGrid>> PackRect(const TGrid& grid, const NRECT& r, int32_t mode) {
    auto packer = std::make_unique<CTilePacker<TGrid>>(mode);
    if (!packer->Pack(grid, r.x, r.y, r.width, r.height)) NoSnapshot();
    return packer;
}

std::unique_ptr<CMangaLayerPacked> PackLayer(const CMangaLayer& layer) {
    auto packed = std::make_unique<CMangaLayerPacked>();
    if (!packed->Pack(layer, layer.owner)) NoSnapshot();
    return packed;
}

// The visible objects of the layer that are selected in its list.
std::vector<int32_t> SelectedVisibleObjects(const CMangaLayer* layer) {
    // Indices come out in ascending list order, and a null layer gives an empty list. They are
    // positions, not copies, so they name the right objects only while the list keeps its order.
    std::vector<int32_t> out;
    if (!layer) return out;
    for (int32_t i = 0; i < layer->objects.Count(); ++i)
        if (layer->objects.Get(i)->prop.visible && layer->objects.IsSelected(i)) out.push_back(i);
    return out;
}

}  // namespace

// Sets only what all kinds share. What value0 to value3 mean depends on the kind, so each maker
// below has to fill them in the order that kind is read.
TUndoData CMangaUndo::NewRecord(uint8_t kind, std::string caption) {
    TUndoData record;
    record.kind = kind;
    record.caption = std::move(caption);
    return record;
}

bool CMangaUndo::PushTiles32(const CImageTile32* grid, const NRECT& rect, int32_t layerIndex,
                             std::string caption) {
    // An empty rectangle counts as success without a record, even when the grid is null, because
    // it is tested first. True therefore does not prove that a step was added.
    if (rect.IsEmpty()) return true;
    if (!grid) return Refuse();
    TUndoData r = NewRecord(kUndoTiles32, std::move(caption));
    r.rect = rect;
    r.value0 = layerIndex;
    r.packed32 = PackRect(*grid, rect, packMode);
    return Record(std::move(r));
}

// Works as PushTiles32 does, with the snapshot in packed8. PushSelection uses that field too, so
// the record's kind tells layer pixels from a selection mask.
bool CMangaUndo::PushTiles8(const CImageTile8* grid, const NRECT& rect, int32_t layerIndex,
                            std::string caption) {
    if (rect.IsEmpty()) return true;
    if (!grid) return Refuse();
    TUndoData r = NewRecord(kUndoTiles8, std::move(caption));
    r.rect = rect;
    r.value0 = layerIndex;
    r.packed8 = PackRect(*grid, rect, packMode);
    return Record(std::move(r));
}

bool CMangaUndo::PushTiles1(const CImageTile1* grid, const NRECT& rect, int32_t layerIndex,
                            std::string caption) {
    if (rect.IsEmpty()) return true;
    if (!grid) return Refuse();
    TUndoData r = NewRecord(kUndoTiles1, std::move(caption));
    r.rect = rect;
    r.value0 = layerIndex;
    r.packed1 = PackRect(*grid, rect, packMode);
    return Record(std::move(r));
}

// Unlike the tile makers it does not return early on an empty rectangle, so such a change of
// selection still goes on to be packed and recorded.
bool CMangaUndo::PushSelection(const CImageTile8* mask, const NRECT& rect, int32_t selectIndex, uint8_t state,
                               std::string caption) {
    if (!mask) return Refuse();
    TUndoData r = NewRecord(kUndoSelection, std::move(caption));
    r.rect = rect;
    r.value0 = selectIndex;
    r.selectState = state;
    r.packed8 = PackRect(*mask, rect, packMode);
    return Record(std::move(r));
}

bool CMangaUndo::PushLayer(const CMangaLayer* layer, int32_t layerIndex, std::string caption) {
    if (!layer) return Refuse();
    TUndoData r = NewRecord(kUndoLayer, std::move(caption));
    r.value0 = layerIndex;
    r.packedLayer = PackLayer(*layer);
    return Record(std::move(r));
}

// Keeps no content: undoing builds the redo record from the document first, while the inserted
// layer is still there.
bool CMangaUndo::PushLayerInsert(int32_t layerIndex, std::string caption) {
    TUndoData r = NewRecord(kUndoLayerInsert, std::move(caption));
    r.value0 = layerIndex;
    return Record(std::move(r));
}

// The layer is packed here, so this must run while it still exists, before it is deleted.
bool CMangaUndo::PushLayerDelete(const CMangaLayer* layer, int32_t layerIndex, std::string caption) {
    if (!layer) return Refuse();
    TUndoData r = NewRecord(kUndoLayerDelete, std::move(caption));
    r.value0 = layerIndex;
    r.packedLayer = PackLayer(*layer);
    return Record(std::move(r));
}

// The new index comes first: a layer going from 2 to 5 is pushed as (5, 2). Both are plain
// integers, so the compiler will not notice a swap.
bool CMangaUndo::PushLayerMove(int32_t newIndex, int32_t oldIndex, std::string caption) {
    TUndoData r = NewRecord(kUndoLayerMove, std::move(caption));
    r.value0 = newIndex;
    r.value1 = oldIndex;
    return Record(std::move(r));
}

// The maker never sees the layer, so the caller must pass the properties that undo is to bring
// back, not those about to be set.
bool CMangaUndo::PushLayerProp(int32_t layerIndex, TMangaLayerProp prop, std::string caption) {
    TUndoData r = NewRecord(kUndoLayerProp, std::move(caption));
    r.value0 = layerIndex;
    r.layerProp = std::move(prop);
    return Record(std::move(r));
}

// A merge changes two layers, so both are packed. If the second does not fit in memory, the
// exception frees the first along with the unfinished record.
bool CMangaUndo::PushLayerMerge(const CMangaLayer* upper, int32_t upperIndex, const CMangaLayer* lower,
                                int32_t lowerIndex, bool colourFlag, std::string caption) {
    if (!upper || !lower) return Refuse();
    TUndoData r = NewRecord(kUndoLayerMerge, std::move(caption));
    r.value0 = upperIndex;
    r.value1 = lowerIndex;
    r.value2 = colourFlag ? 1 : 0;
    r.packedLayer = PackLayer(*upper);
    r.packedLayer2 = PackLayer(*lower);
    return Record(std::move(r));
}

bool CMangaUndo::PushLayerOffset(const CMangaLayer* layer, int32_t layerIndex, int32_t dx, int32_t dy,
                                 std::string caption) {
    TUndoData r = NewRecord(kUndoLayerOffset, std::move(caption));
    // A null layer is not refused here: the step is recorded with an empty frame, and undo then
    // relies on the reverse move alone.
    r.rect = layer ? layer->GetGridFrame() : NRECT();
    r.value0 = layerIndex;
    // The distance is stored as the move was made, not reversed: a move by (37, 21) keeps 37 and
    // 21.
    r.value1 = dx;
    r.value2 = dy;
    return Record(std::move(r));
}

bool CMangaUndo::PushMoveSelected(CMangaLayer* layer, int32_t layerIndex, const CMangaSelect* select,
                                  const NRECT& rect, std::string caption) {
    if (!layer || !select) return Refuse();
    TUndoData r = NewRecord(kUndoMoveSelected, std::move(caption));
    r.value0 = layerIndex;
    r.rect = rect;
    r.value1 = 0;
    // Looks up the selection's position in its owner's list. The value stays 0 when there is no
    // owner or the selection is not in the list, so 0 does not prove that it was found there.
    if (select->owner) {
        for (int32_t i = 0; i < select->owner->GetSelectCount(); ++i)
            if (select->owner->GetSelectAt(i) == select) r.value1 = i;
    }
    r.selectState = select->shapeKind;
    if (!CopyLayerRectIntoRecord(layer, rect, &r)) NoSnapshot();
    r.selectTiles = std::make_unique<CImageTile8>();
    // The whole mask is copied, not just the part inside the rectangle, and shares nothing with
    // the live selection, which may change afterwards.
    if (!r.selectTiles->Copy(select->mask)) NoSnapshot();
    return Record(std::move(r));
}

// Differs from PushMoveSelected in keeping no mask, shape or selection index; only the layer's
// pixels under the rectangle are saved.
bool CMangaUndo::PushCopySelected(CMangaLayer* layer, int32_t layerIndex, const NRECT& rect,
                                  std::string caption) {
    if (!layer) return Refuse();
    TUndoData r = NewRecord(kUndoCopySelected, std::move(caption));
    r.value0 = layerIndex;
    r.rect = rect;
    if (!CopyLayerRectIntoRecord(layer, rect, &r)) NoSnapshot();
    return Record(std::move(r));
}

bool CMangaUndo::PushLayersOffset(const CMangaEngine* document, const std::vector<int32_t>& layerIndices,
                                  int32_t dx, int32_t dy, std::string caption) {
    TUndoData r = NewRecord(kUndoLayersOffset, std::move(caption));
    // Must run before the layers move, as it reads their present frames. It also puts the length
    // of the list in value0, so the lines after it must leave that field alone.
    StoreMovedLayers(&r, document, layerIndices);
    r.value1 = dx;
    r.value2 = dy;
    return Record(std::move(r));
}

// Both layers are packed before anything is committed, so the step holds either both snapshots or
// does not exist.
bool CMangaUndo::PushLayerPair(const CMangaLayer* layerA, const CMangaLayer* layerB, int32_t indexA,
                               int32_t indexB, std::string caption) {
    if (!layerA || !layerB) return Refuse();
    TUndoData r = NewRecord(kUndoLayerPair, std::move(caption));
    r.value0 = indexA;
    r.value1 = indexB;
    r.packedLayer = PackLayer(*layerA);
    r.packedLayer2 = PackLayer(*layerB);
    return Record(std::move(r));
}

bool CMangaUndo::PushLayerLinks(const CMangaEngine* document, std::string caption) {
    if (!document) return Refuse();
    TUndoData r = NewRecord(kUndoLayerLinks, std::move(caption));
    // Here `indices` holds group numbers, one for each layer in layer order: three layers in
    // groups 0, 2 and 2 give {0, 2, 2}. The position in the list is the layer index, so the list
    // fits only a document with the same layers in the same order.
    for (int32_t i = 0; i < document->GetLayerCount(); ++i) r.indices.push_back(document->GetLayerAt(i)->group);
    return Record(std::move(r));
}

bool CMangaUndo::PushVectorObject(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                                  std::string caption) {
    if (!object) return Refuse();
    TUndoData r = NewRecord(kUndoVectorObject, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    r.vectorObject = std::make_unique<CMangaVector>();
    // The record fills an object of its own and does not keep the caller's pointer, so the
    // original may be changed or freed afterwards.
    r.vectorObject->Assign(*object, object->owner);
    return Record(std::move(r));
}

// Two indices are enough, since the inserted object can still be read from the document when the
// step is undone.
bool CMangaUndo::PushVectorObjectInsert(int32_t layerIndex, int32_t objectIndex, std::string caption) {
    TUndoData r = NewRecord(kUndoVectorInsert, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    return Record(std::move(r));
}

// Stores the same data as PushVectorObject under another kind, so only the kind says whether the
// object is to be replaced or put back into the list.
bool CMangaUndo::PushVectorObjectDelete(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                                        std::string caption) {
    if (!object) return Refuse();
    TUndoData r = NewRecord(kUndoVectorDelete, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    r.vectorObject = std::make_unique<CMangaVector>();
    r.vectorObject->Assign(*object, object->owner);
    return Record(std::move(r));
}

bool CMangaUndo::PushVectorProp(TMangaVectorProp prop, int32_t layerIndex, int32_t objectIndex,
                                std::string caption) {
    TUndoData r = NewRecord(kUndoVectorProp, std::move(caption));
    r.vectorProp = std::move(prop);
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    return Record(std::move(r));
}

// The layer index takes value0, which moves the new and old positions to value1 and value2, one
// field further than in PushLayerMove.
bool CMangaUndo::PushVectorObjectMove(int32_t layerIndex, int32_t newIndex, int32_t oldIndex,
                                      std::string caption) {
    TUndoData r = NewRecord(kUndoVectorMove, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = newIndex;
    r.value2 = oldIndex;
    return Record(std::move(r));
}

bool CMangaUndo::PushVectorsOffset(const CMangaLayer* layer, int32_t layerIndex, double dx, double dy,
                                   std::string caption) {
    TUndoData r = NewRecord(kUndoVectorsOffset, std::move(caption));
    r.value0 = layerIndex;
    r.real0 = dx;
    r.real1 = dy;
    // Taken from the selection as it is during this call, so it must match the objects the move is
    // applied to. With nothing selected, or a null layer, the step is still recorded with an empty
    // list.
    r.indices = SelectedVisibleObjects(layer);
    return Record(std::move(r));
}

bool CMangaUndo::PushVectorsRotate(const CMangaLayer* layer, int32_t layerIndex, double angle, double cx,
                                   double cy, std::string caption) {
    TUndoData r = NewRecord(kUndoVectorsRotate, std::move(caption));
    r.value0 = layerIndex;
    // The angle comes first, then the point, so real0 here is not a distance as it is in
    // PushVectorsOffset.
    r.real0 = angle;
    r.real1 = cx;
    r.real2 = cy;
    r.indices = SelectedVisibleObjects(layer);
    return Record(std::move(r));
}

bool CMangaUndo::PushFiller(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                            std::string caption) {
    if (!object) return Refuse();
    TUndoData r = NewRecord(kUndoFiller, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    r.filler = std::make_unique<CFiller>();
    // Only the object's fills are copied; a change to its shape or properties needs one of the
    // other makers.
    r.filler->Assign(object->fills);
    return Record(std::move(r));
}

bool CMangaUndo::PushFillMove(int32_t layerIndex, int32_t objectIndex, int32_t newPosition,
                              int32_t oldPosition, std::string caption) {
    TUndoData r = NewRecord(kUndoFillMove, std::move(caption));
    r.value0 = layerIndex;
    r.value1 = objectIndex;
    r.value2 = newPosition;
    // The one maker here that needs value3: the layer and object indices already take the first
    // two fields.
    r.value3 = oldPosition;
    return Record(std::move(r));
}

// Takes whatever kind it is given and stores one byte beside it. A kind whose undo needs a
// snapshot would get none from here.
bool CMangaUndo::PushSimple(uint8_t kind, uint8_t param, std::string caption) {
    TUndoData r = NewRecord(kind, std::move(caption));
    r.param = param;
    return Record(std::move(r));
}

// Makes the snapshot without touching the history, so a caller can take it before a long change
// and push it only once the change has succeeded.
std::unique_ptr<CMangaEnginePacked> CMangaUndo::PackDocument(const CMangaEngine& document) {
    auto packed = std::make_unique<CMangaEnginePacked>();
    if (!packed->Pack(document)) NoSnapshot();
    return packed;
}

// Takes over the snapshot, so the caller's pointer is empty afterwards. Null is refused, and
// nothing checks that the snapshot dates from before the change.
bool CMangaUndo::PushDocument(std::unique_ptr<CMangaEnginePacked> snapshot, std::string caption) {
    if (!snapshot) return Refuse();
    TUndoData r = NewRecord(kUndoDocument, std::move(caption));
    r.packedDocument = std::move(snapshot);
    return Record(std::move(r));
}

// Packs the document as it stands, so it has to be called before the change; a snapshot taken
// earlier goes to the other overload.
bool CMangaUndo::PushDocument(const CMangaEngine* document, std::string caption) {
    if (!document) return Refuse();
    return PushDocument(PackDocument(*document), std::move(caption));
}

// The old value comes first here, the reverse of the move makers: going from 300 to 600 stores 300
// in value0 and 600 in value1.
bool CMangaUndo::PushDpi(int32_t oldDpi, int32_t newDpi, std::string caption) {
    TUndoData r = NewRecord(kUndoDpi, std::move(caption));
    r.value0 = oldDpi;
    r.value1 = newDpi;
    return Record(std::move(r));
}

}  // namespace tavu
