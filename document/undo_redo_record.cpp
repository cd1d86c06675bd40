/*
 * Fills a redo record from the document as it stands just before an undo overwrites it.
 * BuildRedoRecord first copies the undo record's numbers, then chooses by kind what must be kept
 * besides: packed tiles, whole layers, a copied object, plain properties or the entire document.
 * Steps that can be repeated from their numbers keep nothing more. Results of the helpers go
 * straight back to the caller, and a failure can leave the record partly filled, so its content
 * counts only with kBuilt.
 */
#include "document/undo_redo_record.h"

#include <new>

#include "document/manga_engine.h"
#include "document/undo_pixels.h"

namespace tavu {

namespace {

template <class TGrid>
TRedoBuild PackInto(const TGrid& grid, const NRECT& rect, int32_t mode,
                    std::unique_ptr<CTilePacker<TGrid>>* out) {
    // The nothrow form turns a failed allocation into null, which is reported as kNoMemory instead
    // of an exception. The record owns the packer before Pack runs, so a failed Pack leaks
    // nothing.
    out->reset(new (std::nothrow) CTilePacker<TGrid>(mode));
    if (!*out) return TRedoBuild::kNoMemory;
    return (*out)->Pack(grid, rect.x, rect.y, rect.width, rect.height) ? TRedoBuild::kBuilt
                                                                       : TRedoBuild::kNoMemory;
}

TRedoBuild PackLayerInto(const CMangaLayer* layer, std::unique_ptr<CMangaLayerPacked>* out) {
    // Callers hand over the result of a lookup unchecked, so this test covers both layers of a
    // pair.
    if (!layer) return TRedoBuild::kNotFitting;
    out->reset(new (std::nothrow) CMangaLayerPacked());
    if (!*out) return TRedoBuild::kNoMemory;
    return (*out)->Pack(*layer, layer->owner) ? TRedoBuild::kBuilt : TRedoBuild::kNoMemory;
}

TRedoBuild CopyObjectInto(const CMangaVector* object, CMangaEngine* document,
                          std::unique_ptr<CMangaVector>* out) {
    if (!object) return TRedoBuild::kNotFitting;
    out->reset(new (std::nothrow) CMangaVector());
    if (!*out) return TRedoBuild::kNoMemory;
    (*out)->Assign(*object, document);
    return TRedoBuild::kBuilt;
}

// The selection's state as it is, kept consistent with its mask: a mask without tiles selects
// nothing, and a state of nothing over a mask with tiles is some other shape.
uint8_t CurrentSelectState(const CMangaSelect& s) {
    const bool any = s.mask.HasTiles();
    if (!any) return CMangaSelect::kShapeNone;
    return s.shapeKind == CMangaSelect::kShapeNone ? CMangaSelect::kShapeOther : s.shapeKind;
}

}  // namespace

TRedoBuild BuildRedoRecord(const TUndoData& u, TUndoData* r, CMangaEngine* document, int32_t packMode) {
    r->rect = u.rect;
    r->value0 = u.value0;
    r->value1 = u.value1;
    r->value2 = u.value2;
    r->value3 = u.value3;
    r->real0 = u.real0;
    r->real1 = u.real1;
    r->real2 = u.real2;
    r->param = u.param;
    r->indices = u.indices;
    // Looked up for all kinds, although value0 is a selection index for kUndoSelection. Null is
    // therefore no error yet; the cases that need the layer test it themselves.
    CMangaLayer* layer = document->GetLayerAt(u.value0);
    switch (u.kind) {
        case kUndoTiles32:
            // A layer has a grid member for each depth, so packing tiles32 of an 8-bit layer would
            // compile and run. The kind test is what ties the record to the right grid.
            if (!layer || layer->kind != CMangaLayer::kKind32) return TRedoBuild::kNotFitting;
            return PackInto(layer->tiles32, u.rect, packMode, &r->packed32);
        case kUndoTiles8:
            if (!layer || layer->kind != CMangaLayer::kKind8) return TRedoBuild::kNotFitting;
            return PackInto(layer->tiles8, u.rect, packMode, &r->packed8);
        case kUndoTiles1:
            if (!layer || layer->kind != CMangaLayer::kKind1) return TRedoBuild::kNotFitting;
            return PackInto(layer->tiles1, u.rect, packMode, &r->packed1);
        case kUndoSelection: {
            const CMangaSelect* select = document->GetSelectAt(u.value0);
            if (!select) return TRedoBuild::kNotFitting;
            r->selectState = CurrentSelectState(*select);
            return PackInto(select->mask, u.rect, packMode, &r->packed8);
        }
        case kUndoLayer:
        case kUndoLayerInsert:
            // Undoing an insertion takes the layer away, so redo needs its whole content.
            // kUndoLayerDelete below keeps no layer, because redoing it only removes one.
            return PackLayerInto(layer, &r->packedLayer);
        case kUndoLayerProp:
            if (!layer) return TRedoBuild::kNotFitting;
            r->layerProp = layer->prop;
            return TRedoBuild::kBuilt;
        case kUndoMoveSelected:
        case kUndoCopySelected: {
            if (!layer) return TRedoBuild::kNotFitting;
            // A move changes the selection as well as the pixels, so the mask and its state are
            // kept too, found through value1. A copy needs only the pixels.
            if (u.kind == kUndoMoveSelected) {
                const CMangaSelect* select = document->GetSelectAt(u.value1);
                if (!select) return TRedoBuild::kNotFitting;
                r->selectState = CurrentSelectState(*select);
                r->selectTiles.reset(new (std::nothrow) CImageTile8());
                if (!r->selectTiles || !r->selectTiles->Copy(select->mask)) return TRedoBuild::kNoMemory;
            }
            return CopyLayerRectIntoRecord(layer, u.rect, r) ? TRedoBuild::kBuilt : TRedoBuild::kNoMemory;
        }
        case kUndoLayerPair: {
            const TRedoBuild a = PackLayerInto(layer, &r->packedLayer);
            if (a != TRedoBuild::kBuilt) return a;
            return PackLayerInto(document->GetLayerAt(u.value1), &r->packedLayer2);
        }
        case kUndoLayerLinks:
            // The list copied from the undo record holds the old groups. It is emptied and
            // refilled with the current ones, one per layer in list order, so entry i belongs to
            // layer i.
            r->indices.clear();
            for (int32_t i = 0; i < document->GetLayerCount(); ++i)
                r->indices.push_back(document->GetLayerAt(i)->group);
            return TRedoBuild::kBuilt;
        case kUndoVectorObject:
        case kUndoVectorInsert:
            return CopyObjectInto(document->GetVectorObjectAt(u.value0, u.value1), document,
                                  &r->vectorObject);
        case kUndoVectorProp: {
            const CMangaVector* object = document->GetVectorObjectAt(u.value0, u.value1);
            if (!object) return TRedoBuild::kNotFitting;
            r->vectorProp = object->prop;
            return TRedoBuild::kBuilt;
        }
        case kUndoFiller: {
            const CMangaVector* object = document->GetVectorObjectAt(u.value0, u.value1);
            if (!object) return TRedoBuild::kNotFitting;
            r->filler.reset(new (std::nothrow) CFiller());
            if (!r->filler) return TRedoBuild::kNoMemory;
            r->filler->Assign(object->fills);
            return TRedoBuild::kBuilt;
        }
        case kUndoDocument:
            r->packedDocument.reset(new (std::nothrow) CMangaEnginePacked());
            if (!r->packedDocument || !r->packedDocument->Pack(*document)) return TRedoBuild::kNoMemory;
            return TRedoBuild::kBuilt;
        case kUndoDpi:
            // Replaces the value copied above with the undo record's value1; the document is not
            // read for it.
            r->value0 = u.value1;
            return TRedoBuild::kBuilt;
        case kUndoLayerDelete:
        case kUndoLayerMove:
        case kUndoLayerMerge:
        case kUndoLayerOffset:
        case kUndoLayersOffset:
        case kUndoVectorDelete:
        case kUndoVectorMove:
        case kUndoVectorsOffset:
        case kUndoVectorsRotate:
        case kUndoFillMove:
        case kUndoCanvasRotate:
            // Redone from the stored parameters.
            return TRedoBuild::kBuilt;
        default:
            return TRedoBuild::kUndefined;
    }
}

}  // namespace tavu
