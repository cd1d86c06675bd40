// The derived images of a layer, rebuilt from its pixels or objects after every change: the
// reduced levels of its mipmap, the two thumbnails of the layer window, the reduced vector image
// of a vector layer, and the halftone tiles of an 8-bit layer with a screen. Updates after a
// change are limited to the changed rectangle widened to whole tiles; thumbnails are read from
// level 2 of the mipmap whenever they are narrower than it.
#include <algorithm>

#include "document/halftone_tiles.h"
#include "document/manga_engine.h"
#include "document/release_empty_tiles.h"
#include "document/vector_layer_render.h"
#include "image/size_fit.h"
#include "image/tile_blit.h"
#include "support/manga_system.h"
#include "vector/render_params.h"
#include "vector/render_to_tiles.h"

namespace tavu {

namespace {

// Rectangle updates go through all the reduced levels, so that none keeps pixels from before the
// change.
constexpr int kReducedLevels = 7;
constexpr int32_t kBandRows = kVectorBandRows;

// The rectangle widened outward to whole tiles.
NRECT AlignedRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // With tiles of 128, a change at x = 100 that is 60 wide touches two tiles and becomes 0 to
    // 256.
    NRECT r(x, y, w, h);
    r.AlignToGrid(128);
    return r;
}

}  // namespace

// The order matters: a vector layer's thumbnail is read from vectorImage and a raster layer's
// usually from level 2, so both must be current before UpdateThumbnail runs.
void CMangaLayer::UpdatePreviews() {
    UpdateVectorImage();
    switch (kind) {
        case kKind32:
            mipmap32.RebuildLevels();
            break;
        case kKind8:
            mipmap8.RebuildLevels();
            break;
        case kKind1:
            mipmap1.RebuildLevels();
            break;
        default:
            break;
    }
    UpdateThumbnail();
    UpdateHalftoneTiles();
}

// The rectangle limits the work of raster layers only. A vector layer is redrawn whole by the
// first call, which also refreshes its thumbnail, and the later steps have no case for it.
void CMangaLayer::UpdateMipmapRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    UpdateVectorImage();
    const NRECT r = AlignedRect(x, y, w, h);
    UpdateLevelsRect(r.x, r.y, r.width, r.height);
    UpdateThumbnailRect(r.x, r.y, r.width, r.height);
    UpdateHalftoneRect(r.x, r.y, r.width, r.height);
}

// Widens the rectangle itself, since it can be called without UpdateMipmapRect. Thumbnails and
// halftone tiles are left as they are.
void CMangaLayer::UpdateLevelsRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    const NRECT r = AlignedRect(x, y, w, h);
    switch (kind) {
        case kKind32:
            mipmap32.RebuildLevelsRect(r.x, r.y, r.width, r.height, kReducedLevels);
            break;
        case kKind8:
            mipmap8.RebuildLevelsRect(r.x, r.y, r.width, r.height, kReducedLevels);
            break;
        case kKind1:
            mipmap1.RebuildLevelsRect(r.x, r.y, r.width, r.height, kReducedLevels);
            break;
        default:
            break;
    }
}

// Empties the derived images without touching the layer's pixels or objects. The halftone step is
// a rebuild, not a plain clear: dots come back wherever tiles8 still holds tiles.
void CMangaLayer::ClearPreviews() {
    ClearVectorImage();
    switch (kind) {
        case kKind32:
            mipmap32.ClearLevels();
            break;
        case kKind8:
            mipmap8.ClearLevels();
            break;
        case kKind1:
            mipmap1.ClearLevels();
            break;
        default:
            break;
    }
    ClearThumbnail();
    UpdateHalftoneTiles();
}

// Both thumbnails get the same fitted size, although a layer's kind decides which one is drawn.
// Nothing is redrawn here, so an update has to follow. Without an owner or its system the box is
// 50 pixels.
void CMangaLayer::ResizeThumbnail() {
    const int32_t box = owner && owner->system ? owner->system->GetLayerThumbSize() : 50;
    NRECT fit;
    FitSizeKeepAspect(box, box, GetWidth(), GetHeight(), &fit);
    thumb32.Resize(fit.width, fit.height);
    thumb8.Resize(fit.width, fit.height);
}

void CMangaLayer::ClearThumbnail() {
    thumb32.Fill(0);
    thumb8.Fill(0);
}

void CMangaLayer::UpdateThumbnail() {
    RenderThumbnail(&thumb32, &thumb8);
}

void CMangaLayer::RenderThumbnail(CImage32* image32, CImage8* image8) {
    if (IsRaster()) {
        // The whole layer is passed as the rectangle, so full and partial updates share one path.
        RenderThumbnailRect(image32, image8, 0, 0, GetWidth(), GetHeight());
    } else if (image32) {
        // Reads vectorImage as it stands, so UpdateVectorImage must have run since the last
        // change. The 8-bit image is not written for a vector layer.
        image32->ResampleFromRect(vectorImage, 0, 0, vectorImage.width, vectorImage.height, 1, nullptr);
    }
}

void CMangaLayer::UpdateThumbnailRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    RenderThumbnailRect(&thumb32, &thumb8, x, y, w, h);
}

void CMangaLayer::RenderThumbnailRect(CImage32* image32, CImage8* image8, int32_t x, int32_t y, int32_t w,
                                      int32_t h) {
    // The same rectangle in level 2, a quarter of the size each way.
    const int32_t x4 = x / 4, y4 = y / 4, w4 = w / 4, h4 = h / 4;
    // Rectangles aligned to 128 divide by 4 exactly, so a partial update covers the same area in
    // level 2 as in the full grid.
    switch (kind) {
        case kKind32: {
            if (!image32) return;
            const CImageTile32* level2 = mipmap32.levels[2];
            // Level 2 serves only while it is wider than the thumbnail, so that a small layer is
            // not enlarged from a reduced image. A layer 1024 wide has a level 2 of 256, enough
            // for a thumbnail of 50; one 160 wide has 40, so the full tiles are read.
            if (level2 && image32->width < int32_t(level2->width))
                image32->ResampleFromRect(*level2, x4, y4, w4, h4, 1, nullptr);
            else
                image32->ResampleFromRect(tiles32, x, y, w, h, 1, nullptr);
            break;
        }
        // Reads the levels of tiles8, not the halftone dots in tiles1, so the thumbnail shows
        // plain tones even with a screen on.
        case kKind8: {
            if (!image8) return;
            const CImageTile8* level2 = mipmap8.levels[2];
            if (level2 && image8->width < int32_t(level2->width))
                image8->ResampleFromRect(*level2, x4, y4, w4, h4, 1, nullptr);
            else
                image8->ResampleFromRect(tiles8, x, y, w, h, 1, nullptr);
            break;
        }
        // The reduced levels of a 1-bit grid are 8-bit grids, which is why this kind shares the
        // 8-bit thumbnail.
        case kKind1: {
            if (!image8) return;
            const CImageTile8* level2 = mipmap1.levels[2];
            if (level2 && image8->width < int32_t(level2->width))
                image8->ResampleFromRect(*level2, x4, y4, w4, h4, 1, nullptr);
            else
                image8->ResampleFromRect(tiles1, x, y, w, h, 1, nullptr);
            break;
        }
        default:
            break;
    }
}

void CMangaLayer::UpdateVectorImage() {
    RenderVectorImage(&vectorImage);
}

void CMangaLayer::RenderVectorImage(CImage32* image) {
    if (kind != kKindVector || !image) return;
    image->Fill(0);
    RenderVectorsInto(image);
    // A vector layer's thumbnail is refreshed here, because RenderThumbnailRect does nothing for
    // that kind.
    thumb32.ResampleFrom(*image, 1, nullptr);
}

void CMangaLayer::ClearVectorImage() {
    vectorImage.Fill(0);
}

void CMangaLayer::RenderVectorsInto(CImage32* image) const {
    if (kind != kKindVector || !image) return;
    TRenderParams params;
    // The two scales are taken separately, as rounding the image's size can make them differ
    // slightly. A canvas 4000 wide drawn into an image 1000 wide gives scaleX 0.25. Without a
    // sized owner the default scales stay.
    if (owner && owner->width > 0 && owner->height > 0) {
        params.scaleX = double(image->width) / owner->width;
        params.scaleY = double(image->height) / owner->height;
    }
    params.aaMode = prop.aa;
    params.noGuides = true;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const CMangaVector* v = objects.Get(i);
        if (v->prop.visible) v->Render(image, params);
    }
}

// Divides by the canvas size and reads the owner untested, so a caller must have checked for one
// first.
TRenderParams ScaledVectorParams(const CMangaLayer& layer, int64_t w, int64_t h) {
    TRenderParams params;
    params.scaleX = double(w) / layer.owner->width;
    params.scaleY = double(h) / layer.owner->height;
    params.aaMode = layer.prop.aa;
    params.noGuides = true;
    return params;
}

// Uses the same visible objects and the same parameters as RenderVectorsScaled, so the marks fit a
// grid of w x h drawn by it. An empty result means that there was nothing to work from, such as a
// raster layer or a canvas without size.
std::vector<uint8_t> VectorTileMarks(const CMangaLayer& layer, int32_t w, int32_t h) {
    if (!layer.IsVector() || !layer.owner || w <= 0 || h <= 0 || layer.owner->width <= 0 || layer.owner->height <= 0)
        return {};
    std::vector<const CMangaVector*> visible;
    for (int32_t k = 0; k < layer.objects.Count(); ++k)
        if (layer.objects.Get(k)->prop.visible) visible.push_back(layer.objects.Get(k));
    return ObjectTileMarks(visible, w, h, ScaledVectorParams(layer, w, h));
}

void CMangaLayer::RenderVectorsScaled(CImageTile32* grid, TProgressCallback progress) const {
    if (kind != kKindVector || !grid || !owner || grid->width == 0 || grid->height == 0) return;
    TRenderParams params = ScaledVectorParams(*this, grid->width, grid->height);
    // One band of rows across the grid at a time, so no grid-sized plain image is needed.
    CImage32 band(int32_t(grid->width), kBandRows);
    // If the band has no memory the grid is left as it was and no progress is reported.
    if (!band.pixels) return;
    // The loop runs to n inclusive so that a partial last band is drawn: a height of two and a
    // half bands gives n = 2 and three passes.
    const int32_t n = int32_t(grid->height) / kBandRows;
    TBltInfo32 orOp;
    orOp.mode = 2;
    for (int32_t i = 0; i <= n; ++i) {
        band.Fill(0);
        // Shifts the drawing up by the bands already done, so that grid row kBandRows * i falls on
        // the band's first row.
        params.offsetY = -double(kBandRows) * i;
        for (int32_t k = 0; k < objects.Count(); ++k) {
            const CMangaVector* v = objects.Get(k);
            if (v->prop.visible) v->Render(&band, params);
        }
        BltImage32ToTile32(orOp, grid, 0, kBandRows * i, &band);
        ReportProgressStep(progress, i, n);
    }
    // Waits until every band is in, so that no tile is released while a later band could still
    // draw into it.
    ReleaseEmptyTiles32(grid);
}

// Stores the screen and prepares its cells but draws no dots; UpdateHalftoneTiles has to follow,
// and it also removes the old dots when type is 0. A line count below 5 is raised to 5 and stored
// so. Without an owner 600 dpi is assumed.
void CMangaLayer::SetHalftone(uint8_t type, int32_t lines, bool resize) {
    if (kind != kKind8) return;
    if (lines < 5) lines = 5;
    prop.halftoneType = type;
    prop.halftoneLine = lines;
    if (type != 0) {
        halftone.Setup(type, double(lines), owner ? owner->dpi : 600);
        if (resize) {
            tiles1.Resize(int32_t(tiles8.width), int32_t(tiles8.height));
            mipmap1.ResizeLevels();
        }
    } else {
        halftone.FreeCells();
    }
}

void CMangaLayer::UpdateHalftoneTiles() {
    // This test protects the pixels of a 1-bit layer: they live in tiles1 too, and the next line
    // deletes every tile there.
    if (kind != kKind8) return;
    tiles1.DeleteTiles();
    mipmap1.ClearLevels();
    // Tested only after the deletion, so that switching the screen off also drops its dots.
    if (prop.halftoneType == 0) return;
    // Halftone tiles always have the levels' size; a grid left at another size would put the
    // dots beside the levels they come from.
    if (tiles1.width != tiles8.width || tiles1.height != tiles8.height) {
        tiles1.Resize(int32_t(tiles8.width), int32_t(tiles8.height));
        mipmap1.ResizeLevels();
    }
    // Only the area where tiles8 holds tiles is screened; an empty layer ends with no dots.
    const NRECT r = tiles8.GetTileBounds();
    if (!r.IsEmpty()) UpdateHalftoneRect(r.x, r.y, r.width, r.height);
}

void CMangaLayer::UpdateHalftoneRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (kind != kKind8 || prop.halftoneType == 0) return;
    // The dots come first, since the levels are reduced from them. The rectangle is used as given;
    // UpdateMipmapRect passes one already widened to whole tiles.
    BuildHalftoneTiles(halftone, &tiles1, tiles8, x, y, w, h);
    mipmap1.RebuildLevelsRect(x, y, w, h, kReducedLevels);
}

}  // namespace tavu
