// The commands that finish a move: a layer's pending offset (its objects, its pixels, or every
// layer of its group), a drag of selected pixels (moved or copied), a rotation drag of objects, and
// the centring of the selected objects on the canvas. Each records one step before it changes
// anything; none tests the busy flag.
#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/command_context.h"
#include "commands/paint_growth.h"
#include "document/document_growth.h"
#include "document/event_flags.h"
#include "document/layer_geometry_growth.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "document/tile_landing.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"
#include "input/vector_notify.h"
#include "support/key_down.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

constexpr uint32_t kMovedFlags = kEventLayerList | kEventObjectList | kEventNaviLayout | kEventCanvasRedraw;

int32_t RoundDistance(double v) {
    return int32_t(std::floor(v + 0.5));
}

void SnapObject(CMangaEngine* doc, CMangaVector* object) {
    object->SnapToAlignment(doc->align, doc->system, doc);
}

// The lifted pixels the view holds while they are moved: the floating grid and the copy that puts
// the layer back, given back once the move is made.
template <class Grid>
int64_t GridHeld(const Grid& grid) {
    return TileGridBytes(Grid::kBitsPerPixel, grid.width, grid.height, grid.CountTiles(), false);
}
int64_t LiftedBytes(const CMangaView& view) {
    return GridHeld(view.floatTiles32) + GridHeld(view.floatTiles8) + GridHeld(view.floatTiles1) +
           GridHeld(view.sourceTiles32) + GridHeld(view.sourceTiles8) + GridHeld(view.sourceTiles1);
}

bool AnySelected(const CMangaLayer* layer) {
    for (int32_t i = 0; i < layer->objects.Count(); ++i)
        if (layer->objects.IsSelected(i)) return true;
    return false;
}

}  // namespace

void CMangaEvent::ClearMoveOffsets() {
    CMangaEngine* doc = DocumentOf(*this);
    if (!doc) return;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) doc->GetLayerAt(i)->SetMoveOffset(0, 0);
}

uint32_t CMangaEvent::CmdMove(platform::HWND, bool snap) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return 0;
    const int32_t index = doc->GetActiveLayerIndex();
    const bool shift = IsKeyDown(kVirtualKeyShift);
    const int32_t dx = RoundDistance(layer->GetMoveOffsetX(shift));
    const int32_t dy = RoundDistance(layer->GetMoveOffsetY(shift));
    if (dx == 0 && dy == 0) return 0;
    ClearMoveOffsets();
    if (layer->group < 0) {
        if (!IsLayerEditable(layer)) return 0;
        CMangaVector* active = layer->IsVector() ? layer->objects.GetCurrent() : nullptr;
        if (active) {
            if (!layer->CanMove()) return 0;
            if (AnySelected(layer)) {
                if (undo) undo->PushVectorsOffset(layer, index, dx, dy, "Move Vector");
                for (int32_t i = 0; i < layer->objects.Count(); ++i) {
                    CMangaVector* o = layer->objects.Get(i);
                    if (!layer->objects.IsSelected(i) || !o->prop.visible) continue;
                    o->Offset(dx, dy);
                    if (snap) SnapObject(doc, o);
                    o->UpdateThumbnail();
                }
            }
            NotifyVectorLayerChanged(this, layer, active);
        } else if (layer->IsRaster()) {
            // The layer is framed again around its moved content, which is copied aside meanwhile.
            // Refused, the layer stays where it was.
            if (!AllowDocumentGrowth(*doc, LayerMoveCourse(*doc, *layer, dx, dy, true))) return kEventCanvasRedraw;
            if (undo) undo->PushLayerOffset(layer, index, dx, dy, "Move Layer");
            layer->Offset(dx, dy);
            NotifyLayerChanged(doc, layer);
        }
    } else {
        std::vector<int32_t> moved;
        CGrowthCourse course;
        for (int32_t k = 0; k < doc->GetLayerCount(); ++k)
            if (const CMangaLayer* l = doc->GetLayerAt(k); l->group == layer->group) {
                moved.push_back(k);
                AddLayerMove(*doc, *l, dx, dy, l == layer, &course);
            }
        if (!AllowDocumentGrowth(*doc, course)) return kEventCanvasRedraw;
        // Recorded before the move so that the step keeps the grids' frames as they were.
        if (!moved.empty() && undo) undo->PushLayersOffset(doc, moved, dx, dy, "Move Layers");
        for (int32_t k : moved) {
            CMangaLayer* l = doc->GetLayerAt(k);
            if (l->IsVector()) {
                for (int32_t i = 0; i < l->objects.Count(); ++i) {
                    l->objects.Get(i)->Offset(dx, dy);
                    l->objects.Get(i)->UpdateThumbnail();
                }
                NotifyLayerChanged(doc, l);
            } else {
                l->Offset(dx, dy);
                NotifyLayerChanged(doc, l);
            }
        }
        if (!moved.empty()) NotifyLayerChanged(doc, layer);
    }
    return kMovedFlags;
}

uint32_t CMangaEvent::CmdCommitMove(platform::HWND window, bool snap) {
    const uint32_t result = CmdMove(window, snap);
    ClearMoveOffsets();
    return result;
}

bool CMangaEvent::CmdLiftSelected(platform::HWND, bool cut) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsRaster() || !view) return false;
    // The lifted pixels are held twice while they move (floating with their reduced levels, and
    // the copy that puts the layer back): weighed before anything is lifted.
    const NRECT lift = view->LiftBounds(false);
    if (!AllowDocumentGrowth(*doc, LiftCourse(*layer, lift.x - layer->prop.ofsx, lift.y - layer->prop.ofsy,
                                              lift.width, lift.height)))
        return false;
    view->BeginMovePreview(cut);
    return true;
}

uint32_t CMangaEvent::CmdMoveSelected(platform::HWND) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer) || !layer->IsRaster() || !view) return 0;
    CMangaSelect* select = doc->GetActiveSelect();
    const int32_t index = doc->GetActiveLayerIndex();
    const int32_t dx = RoundDistance(view->GetMoveDeltaX()), dy = RoundDistance(view->GetMoveDeltaY());
    view->RestoreTransformSource();
    const bool moveMode = view->transformCut;
    if (dx != 0 || dy != 0) {
        const NRECT u = view->GetMoveAffectedRect();
        // The step keeps the layer's pixels under the rectangle unpacked, in a grid of the
        // rectangle's own, and a moving selection's whole mask; the moved pixels may land on tiles
        // the layer lacks. The mask is then moved through a copy of it, once the lifted pixels are
        // given back. Refused, the layer keeps its pixels where they were.
        const int64_t mask = moveMode && select ? TileGridBytes(8, select->mask.width, select->mask.height,
                                                                select->mask.CountTiles(), false)
                                                : 0;
        int64_t kept = std::max<int64_t>(mask - LiftedBytes(*view), 0);
        if (undo)
            kept += mask + TileGridBytes(BitsOfLayerKind(layer->kind), u.width, u.height,
                                         LandedTiles(*layer, u.width, u.height, ShiftedLanding(-u.x, -u.y)), false);
        if (!AllowRectPaint(*this, *layer, NRECT(), &u, kept)) {
            // The lifted pixels are back in the layer: the move ends as a cancelled one.
            view->ClearTransformTiles();
            view->moveActive = false;
            return kEventCanvasRedraw;
        }
        if (undo) {
            if (moveMode)
                undo->PushMoveSelected(layer, index, select, u, "Move Selected");
            else
                undo->PushCopySelected(layer, index, u, "Copy Selected");
        }
        view->ApplyMovePreview();
        if (moveMode && select && select->mask.HasTiles()) {
            CImageTile8 copy;
            copy.Copy(select->mask);
            select->mask.DeleteTiles();
            TBltInfo8 add;
            add.mode = 6;
            BltTileRect8ToTile8(&select->mask, add, dx, dy, &copy, 0, 0, copy.width, copy.height);
            select->mask.ReleaseEmptyTiles();
            select->ants.Build(select->mask);
            const NRECT b = select->mask.GetTileBounds();
            NotifySelectionChanged(doc, select, b.x, b.y, b.width, b.height);
        }
    } else {
        view->ApplyMovePreview();
    }
    NotifyLayerChanged(doc, layer);
    return kMovedFlags;
}

uint32_t CMangaEvent::CmdRotateLayer(platform::HWND, double cx, double cy) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer)) return 0;
    CMangaVector* active = layer->IsVector() ? layer->objects.GetCurrent() : nullptr;
    if (active) {
        const double a = pendingObjectAngle;
        pendingObjectAngle = 0;
        if (a == 0) return 0;
        if (AnySelected(layer)) {
            bool anyPath = false;
            for (int32_t i = 0; i < layer->objects.Count(); ++i)
                if (layer->objects.IsSelected(i) && layer->objects.Get(i)->prop.IsPathKind()) anyPath = true;
            if (!anyPath) return 0;
            if (undo) undo->PushVectorsRotate(layer, doc->GetActiveLayerIndex(), a, cx, cy, "Rotate Layer");
            for (int32_t i = 0; i < layer->objects.Count(); ++i) {
                if (!layer->objects.IsSelected(i)) continue;
                SnapObject(doc, layer->objects.Get(i));
                layer->objects.Get(i)->UpdateThumbnail();
            }
        }
        NotifyVectorLayerChanged(this, layer, active);
    }
    return kMovedFlags;
}

uint32_t CMangaEvent::CmdVectorCentering(platform::HWND) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer)) return 0;
    CMangaVector* active = layer->IsVector() ? layer->objects.GetCurrent() : nullptr;
    if (!active) return kMovedFlags;
    // As with a move, the visible selected objects go, and they are what the step records: a hidden
    // one moved here would stay moved after undo.
    double sx = 0, sy = 0;
    int32_t n = 0;
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        if (!layer->objects.IsSelected(i) || !layer->objects.Get(i)->prop.visible) continue;
        double x, y;
        layer->objects.Get(i)->GetCenter(&x, &y);
        sx += x;
        sy += y;
        ++n;
    }
    if (n > 0) {
        const double dx = double(doc->width / 2) - sx / n, dy = double(doc->height / 2) - sy / n;
        // The objects move by whole pixels, and the step records that same distance, so undo puts
        // them back exactly.
        const int32_t mx = int32_t(dx), my = int32_t(dy);
        if (undo) undo->PushVectorsOffset(layer, doc->GetActiveLayerIndex(), mx, my, "Vector Centering");
        for (int32_t i = 0; i < layer->objects.Count(); ++i) {
            if (!layer->objects.IsSelected(i) || !layer->objects.Get(i)->prop.visible) continue;
            layer->objects.Get(i)->Offset(mx, my);
            layer->objects.Get(i)->UpdateThumbnail();
        }
    }
    NotifyVectorLayerChanged(this, layer, active);
    return kMovedFlags;
}

}  // namespace tavu
