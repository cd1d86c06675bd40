/*
 * Puts the state saved in one undo or redo record back into a document. The entry function bundles
 * document, view, window and direction into a context and picks a handler by the record's kind. A
 * handler finds its target by the indices in the record, answers false when a lookup or range
 * check fails, changes the document, asks for the refreshes that depend on the change and adds
 * event bits to the caller's flags. Records of pixels, properties or whole layers are written back
 * alike in both directions, whereas records of moves, offsets and turns read the direction from
 * the context to choose the order or the sign.
 */
#include "document/undo_restore.h"

#include <algorithm>

#include "document/canvas_rotation_undo.h"
#include "document/document_view.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/undo_layer_frames.h"
#include "document/undo_pixels.h"
#include "image/progress.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// Default layer argument of RefreshCaches. RestoreLayerProp is the one caller here that passes an
// index instead, since its change concerns a single layer.
constexpr int32_t kRefreshAllLayers = -1;

// Without a view (no window shows the document) the requests to it are left out.
struct TContext {
    // Borrowed, and dereferenced by the handlers without a test: a document is a precondition,
    // while the view may be null.
    CMangaEngine* doc;
    CDocumentView* view;
    platform::HWND window;
    // True while a step is undone, false while it is redone. Handlers for moves, offsets, inserts
    // and merges choose their direction by it.
    bool undo;

    void RedrawAll() const {
        if (view) view->Redraw(window, true, false, false);
    }
    void RefreshCaches(int32_t layer = kRefreshAllLayers) const {
        if (view) view->RefreshViewCaches(true, 0, layer);
    }
    void RedrawCanvasRect(int32_t x, int32_t y, int32_t w, int32_t h) const {
        if (view) view->RedrawCanvasRect(window, x, y, w, h);
    }
    void CenterDocument() const {
        if (view) view->CenterDocument();
    }
};

// Works on its own copy, so the rectangle in the record stays as it was saved.
NRECT TileAligned(NRECT r) {
    r.AlignToGrid(128);
    return r;
}

// Kinds 0 to 2: the saved tiles back into the grid of the layer's depth.
template <class TGrid>
bool RestoreTiles(CTilePacker<TGrid>* packer, TGrid* grid, CMangaLayer* layer, const TUndoData& rec,
                  const TContext& c, int32_t* flags) {
    // A missing packer or a failed unpack ends here, before a notification or a redraw is asked
    // for.
    if (!packer || !packer->Unpack(grid)) return false;
    const NRECT r = TileAligned(rec.rect);
    NotifyLayerRectChanged(c.doc, layer, r.x, r.y, r.width, r.height);
    // The notification above takes the rectangle in the layer's own coordinates, but the view
    // draws the canvas, so the layer's offset is added: x 128 in a layer with ofsx -30 is redrawn
    // from canvas x 98.
    c.RedrawCanvasRect(r.x + layer->prop.ofsx, r.y + layer->prop.ofsy, r.width, r.height);
    *flags |= kEventLayerList | kEventNaviRedraw;
    return true;
}

// value0 is the layer index. The layer's present kind is tested before its grid is touched, so
// 8-bit tiles do not reach a layer that is 32-bit by now; a mismatch makes the && false and the
// record is refused.
bool RestorePixels(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    if (!layer) return false;
    switch (rec.kind) {
        case kUndoTiles32:
            return layer->kind == CMangaLayer::kKind32 &&
                   RestoreTiles(rec.packed32.get(), &layer->tiles32, layer, rec, c, flags);
        case kUndoTiles8:
            return layer->kind == CMangaLayer::kKind8 &&
                   RestoreTiles(rec.packed8.get(), &layer->tiles8, layer, rec, c, flags);
        // Stands for kUndoTiles1: RestoreUndoRecord sends only the three tile kinds here.
        default:
            return layer->kind == CMangaLayer::kKind1 &&
                   RestoreTiles(rec.packed1.get(), &layer->tiles1, layer, rec, c, flags);
    }
}

// The branch follows the state in the record, not the one the selection has now. A full mask is
// recreated by filling, so it needs no saved pixels; the two middle states unpack theirs. Each
// successful branch also brings the outline, the levels and the document's copy of the selection
// in line with the new mask.
bool RestoreSelection(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaSelect* select = c.doc->GetSelectAt(rec.value0);
    if (!select) return false;
    switch (rec.selectState) {
        case CMangaSelect::kShapeAll:
            select->shapeKind = rec.selectState;
            select->mask.Fill(255);
            // The outline of a mask selected everywhere is the border of the canvas.
            select->ants.Free();
            select->ants.Build(select->mask);
            select->FillLevels();
            c.doc->RefreshSelectionCopy();
            break;
        case CMangaSelect::kShapeRect:
        case CMangaSelect::kShapeOther: {
            // Unpacking comes before shapeKind is set, so a failed record leaves the state as it
            // was.
            if (!rec.packed8 || !rec.packed8->Unpack(&select->mask)) return false;
            select->shapeKind = rec.selectState;
            // A record over the whole mask rebuilds within the bounds of the tiles the mask now
            // has; a smaller one updates just the rectangle it covers.
            if (rec.rect.IsFullSize(int32_t(select->mask.width), int32_t(select->mask.height))) {
                const NRECT b = select->mask.GetTileBounds();
                select->RebuildWithin(b.x, b.y, b.width, b.height);
            } else {
                select->UpdateRect(rec.rect.x, rec.rect.y, rec.rect.width, rec.rect.height);
            }
            select->ants.Free();
            select->ants.Build(select->mask);
            c.doc->UpdateSelectionCopyRect(rec.rect.x, rec.rect.y, rec.rect.width, rec.rect.height);
            break;
        }
        // Any other state ends with no tiles, no outline and cleared levels; packed8 is not looked
        // at.
        default:
            select->shapeKind = rec.selectState;
            select->mask.DeleteTiles();
            select->ants.Free();
            select->ClearLevels();
            c.doc->RefreshSelectionCopy();
            break;
    }
    select->MarkChanged();
    *flags |= kEventCanvasRedraw;
    return true;
}

// A new layer at index filled from the snapshot, current and the only selected layer, its
// histograms counted. The snapshot is decoded first, so a damaged one inserts nothing.
bool InsertLayerFrom(CMangaEngine* doc, int32_t index, CMangaLayerPacked* packed) {
    // The index may equal the layer count, which appends: with 3 layers, 0 to 3 are accepted. The
    // limit on the number of layers is tested here too, before any decoding.
    if (!packed || index < 0 || index > doc->GetLayerCount() ||
        doc->GetLayerCount() >= CMangaEngine::kMaxLayers)
        return false;
    CMangaLayerPacked::TDecoded decoded;
    if (!packed->Decode(&decoded)) return false;
    CMangaLayer* layer = doc->InsertLayerAt(index);
    if (!layer || !packed->Apply(layer, doc, &decoded)) return false;
    // Counted from the layer's content, hence after Apply has filled it.
    layer->ComputeHistograms();
    return true;
}

// The common ending of both directions of RestoreLayerList. The redraw is asked for last, after
// the document's copy and the view's caches are refreshed, so that it does not draw from data of
// the former list.
void RefreshLayerList(const TContext& c, int32_t* flags) {
    c.doc->RefreshActiveCopy();
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventNaviLayout | kEventObjectLayout | kEventLayerLayout;
}

bool RestoreLayerList(TUndoData& rec, const TContext& c, int32_t* flags) {
    // Insert (kind 5): undo removes the new layer, redo puts it back; delete (kind 6) the reverse.
    const bool remove = (rec.kind == kUndoLayerInsert) == c.undo;
    if (remove) {
        if (!c.doc->RemoveLayerAt(rec.value0)) return false;
    } else if (!InsertLayerFrom(c.doc, rec.value0, rec.packedLayer.get())) {
        return false;
    }
    RefreshLayerList(c, flags);
    return true;
}

// Whole-layer snapshots back into existing layers (kinds 4 and 14), all decoded before any
// changes.
bool RestoreWholeLayers(TUndoData& rec, const TContext& c, int32_t* flags) {
    // One layer to restore: its snapshot and its target, both borrowed, and room for the decoded
    // tiles between the checking pass and the applying pass.
    struct TPart {
        CMangaLayerPacked* packed;
        CMangaLayer* layer;
        CMangaLayerPacked::TDecoded decoded;
    };
    // Both parts are looked up for either kind. For a single layer n is 1, so the loops stay off
    // the second part and null pointers there are no failure.
    TPart parts[2] = {{rec.packedLayer.get(), c.doc->GetLayerAt(rec.value0), {}},
                      {rec.packedLayer2.get(), c.doc->GetLayerAt(rec.value1), {}}};
    const int n = rec.kind == kUndoLayerPair ? 2 : 1;
    for (int i = 0; i < n; ++i)
        if (!parts[i].packed || !parts[i].layer || !parts[i].packed->Decode(&parts[i].decoded)) return false;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        // The call stands left of the && so that the second layer is applied even when the first
        // one failed; with the operands swapped, a false ok would skip it.
        ok = parts[i].packed->Apply(parts[i].layer, c.doc, &parts[i].decoded) && ok;
        parts[i].layer->ComputeHistograms();
        if (parts[i].layer->IsVector()) c.RefreshCaches();
    }
    c.doc->RefreshActiveCopy();
    c.doc->InvalidateCanvas();
    c.RedrawAll();
    *flags |= kEventNaviLayout | kEventObjectLayout | kEventLayerLayout;
    return ok;
}

// value0 is where the layer went and value1 where it came from, and MoveItem takes the target
// first. For a layer moved from 0 to 2, redo calls MoveItem(2, 0) and undo MoveItem(0, 2).
bool RestoreLayerMove(TUndoData& rec, const TContext& c, int32_t* flags) {
    const int32_t n = c.doc->GetLayerCount();
    if (rec.value0 < 0 || rec.value0 >= n || rec.value1 < 0 || rec.value1 >= n) return false;
    if (c.undo)
        c.doc->layers.MoveItem(rec.value1, rec.value0);
    else
        c.doc->layers.MoveItem(rec.value0, rec.value1);
    // Read after the move, so that the document's active layer follows the index the list now
    // calls current.
    c.doc->SetActiveLayer(c.doc->layers.GetCurrentIndex());
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviLayout;
    return true;
}

bool RestoreLayerProp(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    if (!layer) return false;
    // Offsets are not properties the step changed: a later move or canvas change re-framed the
    // grid around its content, so the saved offsets would make the layer jump.
    TMangaLayerProp prop = rec.layerProp;
    // The copy takes over the layer's present offsets, so the single assignment below replaces
    // everything except these four fields.
    prop.ofsx = layer->prop.ofsx;
    prop.ofsy = layer->prop.ofsy;
    prop.moveX = layer->prop.moveX;
    prop.moveY = layer->prop.moveY;
    layer->prop = prop;
    // The halftone is derived from properties just replaced, so it is brought up to date after the
    // assignment and before the view's caches.
    layer->RefreshHalftone();
    layer->UpdateHalftoneTiles();
    c.RefreshCaches(rec.value0);
    c.RedrawAll();
    *flags |= kEventNaviLayout | kEventObjectLayout | kEventLayerLayout;
    return true;
}

// packedLayer holds the upper layer, for index value0, and packedLayer2 the lower one at value1.
// Redo reads neither snapshot: it runs the merge again, with value2 == 1 choosing the colour
// variant.
bool RestoreMerge(TUndoData& rec, const TContext& c, int32_t* flags) {
    if (c.undo) {
        // The lower layer back as it was, the upper one inserted again above it.
        CMangaLayer* lower = c.doc->GetLayerAt(rec.value1);
        // The layer inside the snapshot is tested as well, because its id is read below.
        if (!lower || !rec.packedLayer || !rec.packedLayer2 || !rec.packedLayer->layer) return false;
        // A merge that failed (memory ran out) left the upper layer where it was: the step of a
        // command taken back is undone though its change never came, and the layer must not come
        // twice.
        const CMangaLayer* standing = c.doc->GetLayerAt(rec.value0);
        // The test goes by id, not by index: after layer 2 was merged into layer 1, index 2 is
        // either free or taken by the layer that stood above. Only the saved id there means that
        // the upper layer still stands.
        const bool merged = !standing || standing->id != rec.packedLayer->layer->id;
        // Room for one more layer matters only when the upper layer has to be inserted.
        if (merged && (rec.value0 < 0 || rec.value0 > c.doc->GetLayerCount() ||
                       c.doc->GetLayerCount() >= CMangaEngine::kMaxLayers))
            return false;
        CMangaLayerPacked::TDecoded lowerTiles;
        CMangaLayerPacked::TDecoded upperTiles;
        // Both snapshots are decoded before either is applied, so damaged data in one of them
        // leaves the lower layer as it is.
        if (!rec.packedLayer2->Decode(&lowerTiles) || !rec.packedLayer->Decode(&upperTiles)) return false;
        rec.packedLayer2->Apply(lower, c.doc, &lowerTiles);
        CMangaLayer* upper = merged ? c.doc->InsertLayerAt(rec.value0) : nullptr;
        if (upper) rec.packedLayer->Apply(upper, c.doc, &upperTiles);
        c.doc->SetActiveLayer(rec.value0);
    } else {
        // Merging down needs a layer at value0 and another directly beneath it.
        if (!c.doc->GetLayerAt(rec.value0) || !c.doc->GetLayerAt(rec.value0 - 1)) return false;
        if (rec.value2 == 1)
            c.doc->MergeDownWithColor(rec.value0);
        else
            c.doc->MergeDown(rec.value0);
    }
    c.RedrawAll();
    *flags |= kEventNaviLayout | kEventLayerLayout;
    return true;
}

// value1 and value2 are the offset of the original move. Undo negates them and also hands over the
// frame the record kept for its one layer, entry 0; redo simply offsets again.
bool RestoreLayerOffset(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    if (!layer) return false;
    if (c.undo)
        MoveLayerBack(layer, -rec.value1, -rec.value2, MovedLayerFrame(rec, 0));
    else
        layer->Offset(rec.value1, rec.value2);
    NotifyLayerChanged(c.doc, layer);
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviRedraw;
    return true;
}

// value0 names the layer. value1 names the selection and is read only for kUndoMoveSelected, as a
// copy leaves the selection in place. The lookups precede CopyRecordIntoLayer, so pixels are not
// written back when the selection that belongs to them is gone.
bool RestoreSelectedPixels(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    CMangaSelect* select = rec.kind == kUndoMoveSelected ? c.doc->GetSelectAt(rec.value1) : nullptr;
    if (!layer || (rec.kind == kUndoMoveSelected && (!select || !rec.selectTiles))) return false;
    if (!CopyRecordIntoLayer(&rec, layer)) return false;
    if (select) {
        // Mask and state come first; the levels, the outline and the document's copy are then
        // derived from them.
        select->mask.Copy(*rec.selectTiles);
        select->shapeKind = rec.selectState;
        const NRECT b = select->mask.GetTileBounds();
        select->RebuildWithin(b.x, b.y, b.width, b.height);
        select->ants.Free();
        select->ants.Build(select->mask);
        c.doc->RefreshSelectionCopy();
    }
    const NRECT r = TileAligned(rec.rect);
    NotifyLayerRectChanged(c.doc, layer, r.x, r.y, r.width, r.height);
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviRedraw;
    return true;
}

// k picks a layer index and that layer's saved frame together, so the two lists must run in
// parallel. An index without a layer is skipped and the others are still moved.
bool RestoreLayersOffset(TUndoData& rec, const TContext& c, int32_t* flags) {
    const int32_t dx = c.undo ? -rec.value1 : rec.value1;
    const int32_t dy = c.undo ? -rec.value2 : rec.value2;
    for (int32_t k = 0; k < MovedLayerCount(rec); ++k) {
        CMangaLayer* layer = c.doc->GetLayerAt(rec.indices[size_t(k)]);
        if (!layer) continue;
        if (layer->IsRaster()) {
            if (c.undo)
                MoveLayerBack(layer, dx, dy, MovedLayerFrame(rec, k));
            else
                layer->Offset(dx, dy);
        } else {
            // A vector layer has no tile grid to put back into a frame, so each of its objects
            // takes the signed offset in both directions.
            for (int32_t i = 0; i < layer->objects.Count(); ++i) layer->objects.Get(i)->Offset(dx, dy);
        }
        NotifyLayerChangedEx(c.doc, layer, layer == c.doc->GetActiveLayer());
    }
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviRedraw | kEventObjectLayout;
    return true;
}

// indices holds one group number per layer, by position in the list; a position without a layer is
// passed over.
bool RestoreLinks(TUndoData& rec, const TContext& c, int32_t* flags) {
    for (size_t i = 0; i < rec.indices.size(); ++i)
        if (CMangaLayer* layer = c.doc->GetLayerAt(int32_t(i))) layer->group = rec.indices[i];
    *flags |= kEventLayerLayout;
    return true;
}

// Works outward from the object: its thumbnail, the layer's previews, the view's caches, and last
// the redraw that shows them.
void RefreshObject(CMangaLayer* layer, CMangaVector* object, const TContext& c, int32_t* flags) {
    object->ResetThumbnail();
    object->UpdateThumbnail();
    layer->UpdatePreviews();
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout;
}

// value0 is the layer and value1 the object in it. kUndoVectorObject replaces the object's
// content; the other kind replaces prop alone and leaves points and fills as they stand.
bool RestoreObject(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    CMangaVector* object = c.doc->GetVectorObjectAt(rec.value0, rec.value1);
    if (!layer || !layer->IsVector() || !object) return false;
    if (rec.kind == kUndoVectorObject) {
        if (!rec.vectorObject) return false;
        object->Assign(*rec.vectorObject, c.doc);
    } else {
        object->prop = rec.vectorProp;
    }
    RefreshObject(layer, object, c, flags);
    return true;
}

bool RestoreObjectList(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    if (!layer || !layer->IsVector()) return false;
    // Insert (kind 17): undo removes the new object, redo puts it back; delete (kind 18) the reverse.
    const bool remove = (rec.kind == kUndoVectorInsert) == c.undo;
    if (remove) {
        if (!c.doc->RemoveObjectAt(layer, rec.value1)) return false;
    } else {
        // value1 may equal the object count, which appends: with 2 objects, 0 to 2 pass.
        if (!rec.vectorObject || rec.value1 < 0 || rec.value1 > layer->objects.Count()) return false;
        CMangaVector* object = c.doc->InsertObjectAt(layer, rec.value1);
        if (!object) return false;
        object->Assign(*rec.vectorObject, c.doc);
    }
    layer->MarkChanged();
    c.doc->InvalidateCanvas();
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventObjectLayout | kEventFillerLayout;
    return true;
}

bool RestoreObjectMove(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    if (!layer || !layer->IsVector()) return false;
    const int32_t n = layer->objects.Count();
    if (rec.value1 < 0 || rec.value1 >= n || rec.value2 < 0 || rec.value2 >= n) return false;
    // The pair swaps with the direction. For an object moved from 0 to 3, value1 is 3 and value2
    // is 0: redo calls MoveItem(3, 0), undo MoveItem(0, 3).
    const int32_t to = c.undo ? rec.value2 : rec.value1;
    const int32_t from = c.undo ? rec.value1 : rec.value2;
    layer->objects.MoveItem(to, from);
    // In either direction the object now stands at to, so the selection follows it there.
    SelectSingleVector(&layer->objects, to);
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout;
    return true;
}

// For an offset, real0 and real1 are the distances. For a turn, real0 is the angle and real1 and
// real2 the centre, so only the angle changes its sign.
bool RestoreObjectsMoved(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    if (!layer || !layer->IsVector()) return false;
    const double sign = c.undo ? -1.0 : 1.0;
    for (int32_t index : rec.indices) {
        CMangaVector* object = layer->objects.Get(index);
        if (!object) continue;
        // The sign is applied before truncating, which is symmetric around zero: 12.7 is redone as
        // 12 and undone as -12. Rounding down would give -13 and leave the object one pixel off.
        if (rec.kind == kUndoVectorsOffset)
            object->Offset(TruncToInt32(sign * rec.real0), TruncToInt32(sign * rec.real1));
        else
            object->RotateAbout(sign * rec.real0, rec.real1, rec.real2);
        object->UpdateThumbnail();
    }
    layer->SelectObjects(rec.indices);
    layer->UpdatePreviews();
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout;
    return true;
}

// kUndoFiller puts the object's whole fill set back. The other kind moves one fill: value2 is the
// position it went to and value3 the one it came from, and both must exist in the present list.
bool RestoreFills(TUndoData& rec, const TContext& c, int32_t* flags) {
    CMangaLayer* layer = c.doc->GetLayerAt(rec.value0);
    CMangaVector* object = c.doc->GetVectorObjectAt(rec.value0, rec.value1);
    if (!layer || !layer->IsVector() || !object) return false;
    if (rec.kind == kUndoFiller) {
        if (!rec.filler) return false;
        object->fills.Assign(*rec.filler);
    } else {
        const int32_t n = object->fills.fills.count;
        if (rec.value2 < 0 || rec.value2 >= n || rec.value3 < 0 || rec.value3 >= n) return false;
        if (c.undo)
            object->fills.fills.MoveItem(rec.value3, rec.value2);
        else
            object->fills.fills.MoveItem(rec.value2, rec.value3);
        object->fills.fills.SetCurrent(0);
    }
    object->UpdateThumbnail();
    layer->UpdatePreviews();
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout;
    return true;
}

// No pixels are saved for a turn. param selects a table row holding one code for the turn and one
// for its reverse, hence the range test before the lookup.
bool RestoreCanvasRotation(TUndoData& rec, const TContext& c, int32_t* flags) {
    if (rec.param >= kCanvasRotationCount) return false;
    const TCanvasRotationUndo& row = kCanvasRotationUndo[rec.param];
    if (!c.doc->RotateCanvas(c.undo ? row.undoCode : row.redoCode, GetProgramProgress())) return false;
    c.RefreshCaches();
    c.RedrawAll();
    *flags |= kEventLayerList | kEventNaviLayout | kEventObjectLayout;
    return true;
}

bool RestoreDocument(TUndoData& rec, const TContext& c, int32_t width, int32_t height, int32_t* flags) {
    if (!rec.packedDocument || !rec.packedDocument->Unpack(c.doc)) return false;
    c.doc->SetModified();
    c.RefreshCaches();
    // The size is compared after unpacking, when the document already has its restored size.
    // Without a change of size no centring is asked for.
    if (c.doc->width != width || c.doc->height != height) c.CenterDocument();
    *flags |= kEventNaviLayout | kEventObjectLayout | kEventCanvasLayout | kEventLayerLayout;
    return true;
}

// value0 is set whatever the direction, so the record must hold the resolution wanted after it is
// applied.
bool RestoreDpi(TUndoData& rec, const TContext& c, int32_t* flags) {
    c.doc->SetDpi(rec.value0);
    c.doc->RefreshResolutionDependents();
    *flags |= kEventCanvasLayout;
    return true;
}

}  // namespace

// Handlers only OR bits into flags, so bits the caller collected earlier survive. record and flags
// are dereferenced without a test; view may be null.
bool RestoreUndoRecord(TUndoData* record, bool undo, platform::HWND window, CMangaEngine* document,
                       CDocumentView* view, int32_t width, int32_t height, int32_t* flags) {
    const TContext c{document, view, window, undo};
    TUndoData& rec = *record;
    switch (rec.kind) {
        case kUndoTiles32:
        case kUndoTiles8:
        case kUndoTiles1:
            return RestorePixels(rec, c, flags);
        case kUndoSelection:
            return RestoreSelection(rec, c, flags);
        case kUndoLayer:
        case kUndoLayerPair:
            return RestoreWholeLayers(rec, c, flags);
        case kUndoLayerInsert:
        case kUndoLayerDelete:
            return RestoreLayerList(rec, c, flags);
        case kUndoLayerMove:
            return RestoreLayerMove(rec, c, flags);
        case kUndoLayerProp:
            return RestoreLayerProp(rec, c, flags);
        case kUndoLayerMerge:
            return RestoreMerge(rec, c, flags);
        case kUndoLayerOffset:
            return RestoreLayerOffset(rec, c, flags);
        case kUndoMoveSelected:
        case kUndoCopySelected:
            return RestoreSelectedPixels(rec, c, flags);
        case kUndoLayersOffset:
            return RestoreLayersOffset(rec, c, flags);
        case kUndoLayerLinks:
            return RestoreLinks(rec, c, flags);
        case kUndoVectorObject:
        case kUndoVectorProp:
            return RestoreObject(rec, c, flags);
        case kUndoVectorInsert:
        case kUndoVectorDelete:
            return RestoreObjectList(rec, c, flags);
        case kUndoVectorMove:
            return RestoreObjectMove(rec, c, flags);
        case kUndoVectorsOffset:
        case kUndoVectorsRotate:
            return RestoreObjectsMoved(rec, c, flags);
        case kUndoFiller:
        case kUndoFillMove:
            return RestoreFills(rec, c, flags);
        case kUndoCanvasRotate:
            return RestoreCanvasRotation(rec, c, flags);
        case kUndoDocument:
            return RestoreDocument(rec, c, width, height, flags);
        case kUndoDpi:
            return RestoreDpi(rec, c, flags);
        default:
            // Made by no maker: nothing to restore.
            return true;
    }
}

}  // namespace tavu
