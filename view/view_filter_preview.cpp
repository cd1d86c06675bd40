// The filter preview: while a filter dialog is open the view keeps a copy of the visible part of
// the active layer at the mip level the display uses; the dialog filters that copy and the
// compositors draw it in place of the layer. Rectangles are in pixels of the preview level,
// relative to the layer's origin. The rectangle handed to a filter is clipped to the copy's grid,
// so no filter reads or writes outside it.
#include <algorithm>
#include <cmath>

#include "document/manga_engine.h"
#include "image/blit_clip.h"
#include "image/mip_level.h"
#include "image/tile_blit.h"
#include "view/layer_source.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

double PreviewScale(double zoom, int32_t* level) {
    // The residual zoom is dropped on purpose: preview rectangles are in pixels of the level, not
    // of the window.
    double scale = 1, residual = 1;
    *level = SelectMipLevel(zoom, &scale, &residual);
    // When no level is selected, level 6 stands in, with its matching scale of 1/64.
    if (*level < 0) {
        *level = 6;
        scale = 1.0 / 64;
    }
    return scale;
}

// The size of the active layer's grid at the preview level.
bool PreviewGridSize(CMangaLayer& layer, int32_t level, int32_t* w, int32_t* h) {
    // Passing false to LayerDepth matches what AddLayerSteps does while a preview is active, so
    // size, copy and display all refer to the same grid depth.
    const TLayerSource source = LayerLevelSource(layer, LayerDepth(layer, false), level);
    if (source.IsEmpty()) return false;
    *w = source.Width();
    *h = source.Height();
    return true;
}

}  // namespace

NRECT CMangaView::GetVisibleCanvasRect() const {
    double cx = 0, cy = 0;
    info->ViewToCanvas(0, 0, &cx, &cy);
    int32_t x = int32_t(cx), y = int32_t(cy);
    int32_t w = int32_t(screen->width * (1 / info->zoom));
    int32_t h = int32_t(screen->height * (1 / info->zoom));
    // Cutting off the part left of the canvas shortens the width too: x = -30 with w = 400 becomes
    // x = 0 with w = 370. A view far outside can leave a width of zero or less.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    // This limits the size alone, not x + w, so the rectangle can still pass the right or bottom
    // edge. The preview methods clip it to the layer's grid afterwards.
    w = std::min(w, CanvasWidth());
    h = std::min(h, CanvasHeight());
    return NRECT(x, y, w, h);
}

// Besides returning the rectangle, this updates previewMask and previewScale to the current level.
// previewMask points into the active selection's own data, or is null without a selection. With no
// active layer both keep their earlier values.
NRECT CMangaView::GetPreviewLayerRect() {
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer) return NRECT();
    int32_t level = 0;
    const double s = PreviewScale(info->zoom, &level);
    const NRECT r = GetVisibleCanvasRect();
    // The layer offset is removed in canvas pixels before scaling, and 128 canvas pixels are added
    // to the size. With r.x = 300, ofsx = 100, width 800 and s = 0.25, x is 50 and the width is
    // 232.
    NRECT result(int32_t((r.x - layer->prop.ofsx) * s), int32_t((r.y - layer->prop.ofsy) * s),
                 int32_t((r.width + 128) * s), int32_t((r.height + 128) * s));
    CMangaSelect* select = document->GetActiveSelect();
    previewMask = nullptr;
    if (select) previewMask = level == 0 ? &select->mask : select->mipmap.levels[level];
    previewScale = s;
    int32_t gw = 0, gh = 0;
    if (!PreviewGridSize(*layer, level, &gw, &gh) || !ClipRectToSize(gw, gh, &result)) result.Clear();
    return result;
}

// Like GetPreviewLayerRect but limited to the selection, and it leaves previewMask and
// previewScale alone. A selection without tiles counts as none, so the whole visible part is used.
NRECT CMangaView::GetPreviewLayerRectInSelection() {
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer) return NRECT();
    int32_t level = 0;
    const double s = PreviewScale(info->zoom, &level);
    NRECT r = GetVisibleCanvasRect();
    CMangaSelect* select = document->GetActiveSelect();
    if (select && select->mask.HasTiles()) {
        NRECT both;
        both.Intersect(r, select->mask.GetTileBounds());
        r = both;
    }
    NRECT result(int32_t((r.x - layer->prop.ofsx) * s), int32_t((r.y - layer->prop.ofsy) * s),
                 int32_t((r.width + 128) * s), int32_t((r.height + 128) * s));
    int32_t gw = 0, gh = 0;
    // Emptiness is tested on r, because the added 128 would hide it: a width of 0 at scale 1 would
    // give a result 128 wide.
    if (r.width <= 0 || r.height <= 0 || !PreviewGridSize(*layer, level, &gw, &gh) ||
        !ClipRectToSize(gw, gh, &result))
        result.Clear();
    return result;
}

// The offset is in preview-level pixels, truncated towards zero: 101 at scale 0.5 gives 50, and
// -101 gives -50.
void CMangaView::GetPreviewLayerOffset(int32_t* x, int32_t* y) const {
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    int32_t level = 0;
    const double s = PreviewScale(info->zoom, &level);
    *x = layer ? int32_t(layer->prop.ofsx * s) : 0;
    *y = layer ? int32_t(layer->prop.ofsy * s) : 0;
}

// Uses the same PreviewCopySource as BeginFilterPreview, so the reported rectangle and depth agree
// with the copy. It therefore also updates previewMask and previewScale.
CMangaView::TFilterPreviewSize CMangaView::FilterPreviewSize() {
    TFilterPreviewSize size;
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsRaster()) return size;
    const TLayerSource source = PreviewCopySource(*layer, &size.copied);
    if (!source.grid32 && !source.grid8 && !source.grid1) return size;
    size.bits = source.grid32 ? 32 : source.grid8 ? 8 : 1;
    size.width = source.Width();
    size.height = source.Height();
    return size;
}

TLayerSource CMangaView::PreviewCopySource(CMangaLayer& layer, NRECT* rect) {
    *rect = GetPreviewLayerRect();
    // The margin is added after clipping, so this rectangle, unlike the one given to filters, can
    // reach beyond the grid: a left edge at 0 becomes -32.
    rect->Inflate(32, 32);
    int32_t level = 0;
    PreviewScale(info->zoom, &level);
    return LayerLevelSource(layer, LayerDepth(layer, false), level);
}

void CMangaView::BeginFilterPreview() {
    // The flag is set even if there is no raster layer to copy, and from then on the compositor no
    // longer draws halftone layers as bits.
    previewActive = true;
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsRaster()) return;
    NRECT r;
    const TLayerSource source = PreviewCopySource(*layer, &r);
    TBltInfo32 copy32;
    copy32.mode = 2;
    TBltInfo8 copy8;
    copy8.mode = 2;
    if (source.grid32) {
        // The copy gets the full size of the level's grid although only r is filled. Pixels thus
        // keep their coordinates, and AddLayerSteps can draw the copy at the layer's own position.
        previewTiles32.Resize(source.Width(), source.Height());
        // Tiles left from an earlier preview must go, or they would show outside the newly copied
        // rectangle.
        previewTiles32.DeleteTiles();
        BltTileRect32ToTile32(&previewTiles32, copy32, r.x, r.y, source.grid32, r.x, r.y, r.width, r.height);
    } else if (source.grid8) {
        previewTiles8.Resize(source.Width(), source.Height());
        previewTiles8.DeleteTiles();
        BltTileRect8ToTile8(&previewTiles8, copy8, r.x, r.y, source.grid8, r.x, r.y, r.width, r.height);
    } else if (source.grid1) {
        previewTiles1.Resize(source.Width(), source.Height());
        previewTiles1.DeleteTiles();
        BltTileRect1ToTile1(&previewTiles1, copy8, r.x, r.y, source.grid1, r.x, r.y, r.width, r.height);
    }
}

// All three grids are emptied because the layer's depth or the level may have changed since the
// copy was made. Nothing is redrawn here; the next composition draws the layer itself again.
void CMangaView::EndFilterPreview() {
    previewActive = false;
    previewTiles32.DeleteTiles();
    previewTiles8.DeleteTiles();
    previewTiles1.DeleteTiles();
}

}  // namespace tavu
