#include "document/undo_step_weight.h"

#include <algorithm>

#include "document/canvas_growth.h"
#include "document/canvas_rotation_undo.h"
#include "document/layer_geometry_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/undo_layer_frames.h"
#include "document/undo_snapshot_weight.h"

namespace tavu {

namespace {

// The tiles of a packer unpacked, and the levels they are given.
template <class TGrid>
TMemoryUse UnpackedUse(const CTilePacker<TGrid>* packer, int64_t width, int64_t height, bool levels) {
    if (!packer) return {};
    const int64_t tiles = packer->CountPackedTiles();
    return TileGridUse(TGrid::kBitsPerPixel, width, height, tiles < 0 ? 0 : tiles, levels);
}

template <class TGrid>
int64_t UnpackedBytes(const CTilePacker<TGrid>* packer, int64_t width, int64_t height, bool levels) {
    return UnpackedUse(packer, width, height, levels).bytes;
}

// The tiles a layer snapshot holds.
int64_t PackedTiles(const CMangaLayerPacked& packed) {
    int64_t tiles = 0;
    if (packed.packed32) tiles = packed.packed32->CountPackedTiles();
    if (packed.packed8) tiles = packed.packed8->CountPackedTiles();
    if (packed.packed1) tiles = packed.packed1->CountPackedTiles();
    return tiles < 0 ? 0 : tiles;
}

// A layer snapshot made a layer again: its copy with the objects of a vector layer, its tiles with
// their levels (and an 8-bit layer's halftone dots).
TMemoryUse RestoredLayerUse(const CMangaLayerPacked* packed) {
    if (!packed || !packed->layer) return {};
    const CMangaLayer& copy = *packed->layer;
    if (copy.IsVector()) return LayerHeldUse(copy);
    const bool halftone = copy.kind == CMangaLayer::kKind8 && copy.prop.halftoneType != 0;
    return RasterLayerUse(copy.kind, packed->width, packed->height, PackedTiles(*packed), halftone);
}

int64_t RestoredLayerBytes(const CMangaLayerPacked* packed) { return RestoredLayerUse(packed).bytes; }

// The document's copy of its active layer made of a layer snapshot brought back.
TMemoryUse RestoredCopyUse(const CMangaLayerPacked* packed) {
    if (!packed || !packed->layer || !packed->layer->IsRaster()) return {};
    return ActiveLayerCopyUse(packed->layer->kind, packed->width, packed->height, PackedTiles(*packed));
}

int64_t RestoredCopyBytes(const CMangaLayerPacked* packed) { return RestoredCopyUse(packed).bytes; }

// The histograms a layer snapshot brought back counts.
int64_t RestoredHistogramBytes(const CMangaLayerPacked* packed) {
    if (!packed || !packed->layer || !packed->layer->IsRaster()) return 0;
    return LayerHistogramBytes(packed->layer->kind, PackedTiles(*packed), TileGridSlots(packed->width, packed->height));
}

// A document snapshot brought back: every packed tile is decoded beside the document first; then the
// document takes the snapshot's canvas, its layers go, the decoded tiles are put in their grids and
// given their levels, and the active layer's copy is made again.
void RestoreDocument(const CMangaEnginePacked* packed, const CMangaEngine& doc, CGrowthCourse* course) {
    if (!packed || !packed->engine) return;
    int64_t decoded = 0, whole = 0, kept = 0;
    const CMangaLayerPacked* active = nullptr;
    // A layer still as recorded keeps its pixels and levels: nothing of it is decoded or given up.
    const std::vector<int32_t> held = packed->HeldLayers(doc);
    for (size_t i = 0; i < packed->layers.size(); ++i) {
        const CMangaLayerPacked* layer = packed->layers[i].get();
        if (!layer || !layer->layer) continue;
        if (int32_t(i) == packed->activeLayer) active = layer;
        if (held[i] >= 0) {
            kept += LayerHeldBytes(*doc.GetLayerAt(held[i]));
            continue;
        }
        if (layer->layer->IsRaster())
            decoded += TileGridBytes(BitsOfLayerKind(layer->layer->kind), layer->width, layer->height,
                                     PackedTiles(*layer), false);
        whole += RestoredLayerBytes(layer);
    }
    const bool allKept = decoded == 0;
    // So too does a selection's mask still as recorded.
    const std::vector<bool> masksHeld = packed->HeldSelections(doc);
    int64_t masks = 0;
    for (size_t i = 0; i < packed->selections.size(); ++i) {
        const CMangaEnginePacked::TPackedSelection& s = packed->selections[i];
        if (masksHeld[i]) continue;
        decoded += UnpackedBytes(s.selection.get(), s.selectionWidth, s.selectionHeight, false);
        masks += UnpackedBytes(s.selection.get(), s.selectionWidth, s.selectionHeight, true);
    }
    const int32_t activeMask = doc.GetActiveSelectIndex();
    const int64_t masksGone =
        activeMask >= 0 && size_t(activeMask) < masksHeld.size() && masksHeld[size_t(activeMask)] ? 0 : SelectionBytes(doc);
    if (allKept) {
        // No layer's pixels to decode (a run that added layers taken back): the layers the document
        // gained since go, and the copy of the active layer is made again, counted as the tile
        // memory takes them.
        course->Take(decoded + CanvasBytes(packed->engine->width, packed->engine->height) -
                     CanvasBytes(doc.width, doc.height));
        TMemoryUse gone = ActiveCopyUse(doc);
        for (int32_t k = 0; k < doc.GetLayerCount(); ++k)
            if (std::find(held.begin(), held.end(), k) == held.end()) gone += LayerHeldUse(*doc.GetLayerAt(k));
        course->GiveTiles(gone);
        course->Give(masksGone);
        course->Take(whole + masks - decoded);
        course->Take(RestoredCopyUse(active));
        return;
    }
    course->Take(decoded);
    course->Take(CanvasBytes(packed->engine->width, packed->engine->height) - CanvasBytes(doc.width, doc.height));
    // Their tiles go before the levels and the copy are made, which take the same blocks again.
    course->Give(DocumentHeldBytes(doc) - kept - CanvasBytes(doc.width, doc.height) + masksGone);
    course->Take(whole + masks - decoded);
    course->Take(RestoredCopyBytes(active));
}

TMemoryUse LayerAt(const CMangaEngine& doc, int32_t index) {
    const CMangaLayer* layer = doc.GetLayerAt(index);
    return layer ? LayerHeldUse(*layer) : TMemoryUse{};
}

int64_t ObjectAt(const CMangaEngine& doc, int32_t layer, int32_t index) {
    const CMangaVector* object = doc.GetVectorObjectAt(layer, index);
    return object ? ObjectHeldBytes(*object) : 0;
}

// The redo record an undo builds of the document before it changes it.
int64_t RedoRecordBytes(const TUndoData& u, const CMangaEngine& doc, int32_t packMode) {
    const CMangaLayer* layer = doc.GetLayerAt(u.value0);
    switch (u.kind) {
        case kUndoTiles32:
        case kUndoTiles8:
        case kUndoTiles1:
            return layer && layer->IsRaster() ? LayerRectSnapshotBytes(*layer, u.rect, packMode) : 0;
        case kUndoSelection: {
            const CMangaSelect* select = doc.GetSelectAt(u.value0);
            return select ? PackedRectBytes(select->mask, u.rect, packMode) : 0;
        }
        case kUndoLayer:
        case kUndoLayerInsert:
            return layer ? LayerSnapshotBytes(*layer) : 0;
        case kUndoLayerPair: {
            const CMangaLayer* other = doc.GetLayerAt(u.value1);
            return (layer ? LayerSnapshotBytes(*layer) : 0) + (other ? LayerSnapshotBytes(*other) : 0);
        }
        case kUndoMoveSelected:
        case kUndoCopySelected: {
            // The layer's pixels under the rectangle, unpacked, and the whole selection mask.
            int64_t bytes = 0;
            if (layer && layer->IsRaster()) {
                const int64_t across = (int64_t(u.rect.width) + 254) >> 7,
                              down = (int64_t(u.rect.height) + 254) >> 7;
                bytes += TileGridBytes(BitsOfLayerKind(layer->kind), u.rect.width, u.rect.height,
                                       std::min(across * down, LayerTiles(*layer)), false);
            }
            const CMangaSelect* select = u.kind == kUndoMoveSelected ? doc.GetSelectAt(u.value1) : nullptr;
            if (select)
                bytes += TileGridBytes(8, select->mask.width, select->mask.height, select->mask.CountTiles(),
                                       false);
            return bytes;
        }
        case kUndoVectorObject:
        case kUndoVectorInsert:
            return ObjectAt(doc, u.value0, u.value1);
        case kUndoDocument:
            return DocumentSnapshotBytes(doc);
        default:
            return 0;
    }
}

// The record applied: what it brings back made, what it replaces given up.
void Restore(const TUndoData& r, bool undo, const CMangaEngine& doc, CGrowthCourse* course) {
    const CMangaLayer* layer = doc.GetLayerAt(r.value0);
    const int64_t w = layer ? layer->GetWidth() : 0, h = layer ? layer->GetHeight() : 0;
    switch (r.kind) {
        case kUndoTiles32:
            course->Take(UnpackedUse(r.packed32.get(), w, h, true));
            return;
        case kUndoTiles8:
            course->Take(UnpackedUse(r.packed8.get(), w, h, true));
            return;
        case kUndoTiles1:
            course->Take(UnpackedUse(r.packed1.get(), w, h, true));
            return;
        case kUndoSelection: {
            // A selection of everything comes back by filling the mask whole: only the tiles it
            // lacks are made, with its levels. Any other is unpacked from the step.
            const CMangaSelect* select = doc.GetSelectAt(r.value0);
            if (r.selectState == CMangaSelect::kShapeAll && select) {
                const int64_t w = select->mask.width, h = select->mask.height;
                course->Take(TileGridUse(8, w, h, TileGridSlots(w, h), true) -
                             TileGridUse(8, w, h, select->mask.CountTiles(), true));
                return;
            }
            course->Take(UnpackedUse(r.packed8.get(), doc.width, doc.height, true));
            return;
        }
        case kUndoLayer:
            course->Take(RestoredLayerUse(r.packedLayer.get()) + RestoredCopyUse(r.packedLayer.get()));
            course->GiveTiles(LayerAt(doc, r.value0) + ActiveCopyUse(doc));
            course->Hold(RestoredHistogramBytes(r.packedLayer.get()));
            return;
        case kUndoLayerPair: {
            const TMemoryUse copy = RestoredCopyUse(r.packedLayer.get()), copy2 = RestoredCopyUse(r.packedLayer2.get());
            course->Take(RestoredLayerUse(r.packedLayer.get()) + RestoredLayerUse(r.packedLayer2.get()) +
                         (copy.bytes >= copy2.bytes ? copy : copy2));
            course->GiveTiles(LayerAt(doc, r.value0) + LayerAt(doc, r.value1) + ActiveCopyUse(doc));
            course->Hold(std::max(RestoredHistogramBytes(r.packedLayer.get()),
                                  RestoredHistogramBytes(r.packedLayer2.get())));
            return;
        }
        case kUndoLayerInsert:
        case kUndoLayerDelete:
            // Undoing an insert or redoing a delete takes the layer away; the others bring it back,
            // the active layer's copy made of it and its histograms counted.
            if ((r.kind == kUndoLayerInsert) == undo) {
                course->GiveTiles(LayerAt(doc, r.value0));
            } else {
                course->Take(RestoredLayerUse(r.packedLayer.get()));
                course->GiveTiles(ActiveCopyUse(doc));
                course->Take(RestoredCopyUse(r.packedLayer.get()));
                course->Hold(RestoredHistogramBytes(r.packedLayer.get()));
            }
            return;
        case kUndoLayerMerge:
            if (undo) {
                course->Take(RestoredLayerUse(r.packedLayer.get()) + RestoredLayerUse(r.packedLayer2.get()) +
                             RestoredCopyUse(r.packedLayer.get()));
                course->GiveTiles(LayerAt(doc, r.value1) + ActiveCopyUse(doc));
                course->Hold(RestoredHistogramBytes(r.packedLayer.get()));
            } else {
                // Merged again: the lower layer takes the upper one's tiles.
                course->Take(LayerAt(doc, r.value0));
            }
            return;
        case kUndoMoveSelected:
        case kUndoCopySelected:
            if (r.tiles32)
                course->Take(
                    TileGridBytes(32, r.tiles32->width, r.tiles32->height, r.tiles32->CountTiles(), true));
            if (r.tiles8)
                course->Take(
                    TileGridBytes(8, r.tiles8->width, r.tiles8->height, r.tiles8->CountTiles(), true));
            if (r.tiles1)
                course->Take(
                    TileGridBytes(1, r.tiles1->width, r.tiles1->height, r.tiles1->CountTiles(), true));
            if (r.selectTiles)
                course->Take(TileGridBytes(8, r.selectTiles->width, r.selectTiles->height,
                                           r.selectTiles->CountTiles(), true));
            return;
        case kUndoVectorObject:
            if (r.vectorObject) course->Take(ObjectHeldBytes(*r.vectorObject));
            course->GiveTiles(ObjectAt(doc, r.value0, r.value1));
            return;
        case kUndoVectorInsert:
        case kUndoVectorDelete:
            if ((r.kind == kUndoVectorInsert) == undo)
                course->GiveTiles(ObjectAt(doc, r.value0, r.value1));
            else if (r.vectorObject)
                course->Take(ObjectHeldBytes(*r.vectorObject));
            return;
        case kUndoCanvasRotate: {
            if (r.param >= kCanvasRotationCount) return;
            const TCanvasRotationUndo& row = kCanvasRotationUndo[r.param];
            const CGrowthCourse turn = CanvasChangeCourse(doc, TurnedCanvas(doc, undo ? row.undoCode : row.redoCode), 0);
            course->Take(turn.Kept());
            course->Hold(turn.Peak() - turn.Kept());
            return;
        }
        case kUndoDocument:
            RestoreDocument(r.packedDocument.get(), doc, course);
            return;
        case kUndoLayerOffset:
        case kUndoLayersOffset: {
            // Each layer moved again, framed around its content; taken back, it is then put into the
            // frame it had, through a copy of its grid.
            const int32_t sign = undo ? -1 : 1;
            const int32_t count = r.kind == kUndoLayerOffset ? 1 : MovedLayerCount(r);
            for (int32_t k = 0; k < count; ++k) {
                if (r.kind == kUndoLayersOffset && size_t(k) >= r.indices.size()) break;
                const CMangaLayer* moved =
                    doc.GetLayerAt(r.kind == kUndoLayerOffset ? r.value0 : r.indices[size_t(k)]);
                if (!moved || !moved->IsRaster()) continue;
                AddLayerMove(doc, *moved, sign * r.value1, sign * r.value2, moved == doc.GetActiveLayer(), course);
                if (undo)
                    course->Hold(TileGridBytes(BitsOfLayerKind(moved->kind), moved->GetWidth(), moved->GetHeight(),
                                               LayerTiles(*moved), false));
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace

CGrowthCourse UndoStepCourse(CMangaUndo& history, const CMangaEngine& doc, bool undo) {
    CGrowthCourse course;
    const TUndoData* record = undo ? history.PeekUndo() : history.PeekRedo();
    if (!record) return course;
    if (undo) course.Take(RedoRecordBytes(*record, doc, history.packMode));
    Restore(*record, undo, doc, &course);
    return course;
}

}  // namespace tavu
