/*
 * Keeps the private copies of the active layer and active selection in step with their originals,
 * and looks after the change rectangle, overlays and composite caches. Switching layers empties
 * the three layer copies, then either copies the new layer's grid at once or leaves
 * activeCopyPending_ set, so that the header's accessors make the copy at first use. Rectangle
 * updates go into an existing copy and are skipped while it is pending. The work grids follow the
 * canvas size, while the stroke buffers follow the active layer's size.
 */
#include "document/manga_engine.h"

#include "document/event_flags.h"
#include "image/blt_info.h"
#include "image/pixel_value.h"
#include "image/tile_blit.h"

namespace tavu {

CMangaEngine::CMangaEngine(CMangaAlign* alignSettings, CMangaSystem* settings)
    : CMangaCore(alignSettings, settings) {}

CMangaEngine::~CMangaEngine() {
    // Frees the rows but not the array that holds them, so it must run before the array is deleted
    // and while rowCacheCount is still valid.
    ReleaseCaches();
    delete[] rowCache;
    rowCache = nullptr;
    rowCacheCount = 0;
    DeleteOverlays();
    // The snap guides, the composite cache, the selections and the layers follow as members.
}

void CMangaEngine::SetModified() {
    // Set even when the document has no layers and there is nothing to mark as changed.
    modified = true;
    RaiseEvents(kEventLayerList);
    if (CMangaLayer* layer = GetActiveLayer()) layer->MarkChanged();
}

void CMangaEngine::AddDirtyRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    dirtyRect.Union(NRECT(x, y, w, h));
}

COverlayImage* CMangaEngine::GetOverlay(int32_t index) const {
    return index >= 0 && index < overlayCount ? overlays[index] : nullptr;
}

void CMangaEngine::DeleteOverlays() {
    // Goes through every slot rather than the first overlayCount; deleting a null slot does
    // nothing.
    for (int32_t i = 0; i < kMaxOverlays; ++i) {
        delete overlays[i];
        overlays[i] = nullptr;
    }
    overlayCount = 0;
}

void CMangaEngine::ReleaseCaches() {
    if (rowCache) {
        // The array and its count stay, and each freed row becomes null, so a repeated call does
        // not free a row twice.
        for (int32_t i = 0; i < rowCacheCount; ++i) {
            delete[] rowCache[i];
            rowCache[i] = nullptr;
        }
    }
    compositeCache.DeleteTiles();
}

uint32_t CMangaEngine::ToMonoColor(uint32_t colour) {
    return PixelLuminance(colour) >= 128 ? 0xffffffffu : 0xff000000u;
}

void CMangaEngine::SetActiveLayer(int32_t index) { ActivateLayer(index, true); }

void CMangaEngine::SetActiveLayerCopyingLater(int32_t index) { ActivateLayer(index, false); }

void CMangaEngine::ActivateLayer(int32_t index, bool copyNow) {
    const int32_t count = layers.Count();
    // With 3 layers, 7 becomes 2 and -1 becomes 0. Without layers the index ends at 0, where Get
    // finds nothing and the method returns.
    if (index > count - 1) index = count - 1;
    if (index < 0) index = 0;
    // Must be read before SetCurrent, after which GetActiveLayer answers with the new layer.
    CMangaLayer* previous = GetActiveLayer();
    if (!layers.Get(index)) return;
    layers.SetCurrent(index);
    // Has to follow SetCurrent, since the copy and the stroke buffer sizes are taken from
    // whichever layer is active.
    ResetActiveCopy(copyNow);
    RefreshSelectionCopy();
    ResizeWorkGrids();
    // The layer left behind gets its histograms (and a vector layer its previews) now rather
    // than waiting for the periodic recount, which looks only at the active layer.
    if (previous && previous->IsChanged()) {
        previous->ComputeHistograms();
        if (previous->IsVector()) {
            previous->UpdateVectorImage();
            previous->UpdatePreviews();
        }
    }
}

namespace {

// The full grid replaces the copy; a smaller rectangle is copied into it in place.
template <class TGrid, class TCopyRect>
void CopyRect(TGrid* copy, TGrid* grid, int32_t x, int32_t y, int32_t w, int32_t h, TCopyRect copyRect) {
    // Only an exact match with the grid counts as full; a rectangle one pixel short is copied in
    // place.
    if (x == 0 && y == 0 && w == int32_t(grid->width) && h == int32_t(grid->height)) {
        copy->Copy(*grid);
    } else {
        copyRect(copy, grid, x, y, w, h);
    }
}

}  // namespace

void CMangaEngine::UpdateActiveCopyRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    CMangaLayer* layer = GetActiveLayer();
    // A vector layer has no copy to update, because MakeActiveCopy copies raster grids only.
    if (!layer || !layer->IsRaster()) return;
    // A copy still to be made will be made from the layer as it is then, this change included.
    if (activeCopyPending_) {
        // The stroke buffers are emptied on this path too, so callers find them in the same state
        // whether or not the copy exists.
        strokeBuffer32.DeleteTiles();
        strokeBuffer8.DeleteTiles();
        return;
    }
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            CopyRect(
                &activeCopy32_, &layer->tiles32, x, y, w, h,
                [](CImageTile32* dst, CImageTile32* src, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
                    TBltInfo32 copy;
                    BltTileRect32ToTile32(dst, copy, rx, ry, src, rx, ry, rw, rh);
                });
            break;
        case CMangaLayer::kKind8:
            CopyRect(&activeCopy8_, &layer->tiles8, x, y, w, h,
                     [](CImageTile8* dst, CImageTile8* src, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
                         TBltInfo8 copy;
                         BltTileRect8ToTile8(dst, copy, rx, ry, src, rx, ry, rw, rh);
                     });
            break;
        // IsRaster has already turned vector layers away, which leaves the 1-bit kind.
        default:
            CopyRect(&activeCopy1_, &layer->tiles1, x, y, w, h,
                     [](CImageTile1* dst, CImageTile1* src, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
                         TBltInfo8 copy;
                         BltTileRect1ToTile1(dst, copy, rx, ry, src, rx, ry, rw, rh);
                     });
            break;
    }
    strokeBuffer32.DeleteTiles();
    strokeBuffer8.DeleteTiles();
}

void CMangaEngine::RefreshActiveCopy() { ResetActiveCopy(true); }

void CMangaEngine::ResetActiveCopy(bool copyNow) {
    // All three are emptied because the layer active before may have had another depth, and
    // MakeActiveCopy fills only one of them.
    activeCopy32_.DeleteTiles();
    activeCopy8_.DeleteTiles();
    activeCopy1_.DeleteTiles();
    CMangaLayer* layer = GetActiveLayer();
    // Raised before copying, as MakeActiveCopy lowers it when it finishes. Without a layer it is
    // false, so the accessors do not try to make a copy.
    activeCopyPending_ = layer != nullptr;
    if (!layer) return;
    if (copyNow) MakeActiveCopy();
    // Done even when the copy is left for later, so the buffers already fit the new layer.
    strokeBuffer32.Resize(layer->GetWidth(), layer->GetHeight());
    strokeBuffer8.Resize(layer->GetWidth(), layer->GetHeight());
}

void CMangaEngine::MakeActiveCopy() {
    CMangaLayer* layer = GetActiveLayer();
    // A missing layer is treated like a vector layer: nothing is copied and the pending flag is
    // cleared.
    switch (layer ? layer->kind : CMangaLayer::kKindVector) {
        case CMangaLayer::kKind32:
            activeCopy32_.Copy(layer->tiles32);
            break;
        case CMangaLayer::kKind8:
            activeCopy8_.Copy(layer->tiles8);
            break;
        case CMangaLayer::kKind1:
            activeCopy1_.Copy(layer->tiles1);
            break;
        default:
            break;
    }
    // Only once it is whole: a copy cut short by memory running out is made again at the next use.
    activeCopyPending_ = false;
}

void CMangaEngine::UpdateSelectionCopyRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    CMangaSelect* select = GetActiveSelect();
    if (!select) return;
    // The mask and its copy share canvas coordinates, so one rectangle serves as both source and
    // destination. Unlike the layer's copy, this one is never left pending.
    CopyRect(&selectCopy, &select->mask, x, y, w, h,
             [](CImageTile8* dst, CImageTile8* src, int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
                 TBltInfo8 copy;
                 BltTileRect8ToTile8(dst, copy, rx, ry, src, rx, ry, rw, rh);
             });
}

void CMangaEngine::RefreshSelectionCopy() {
    CMangaSelect* select = GetActiveSelect();
    if (!select) return;
    selectCopy.DeleteTiles();
    selectCopy.Copy(select->mask);
}

void CMangaEngine::ResizeWorkGrids() {
    workMaskA.Resize(width, height);
    workMaskB.Resize(width, height);
    workColor.Resize(width, height);
}

void CMangaEngine::ResizeWorkGridsAndLevels(CMangaLayer* layer) {
    ResizeWorkGrids();
    // The layer may be null, in which case only the work grids are resized.
    if (layer) layer->ResizeLevels();
}

}  // namespace tavu
