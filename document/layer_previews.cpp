// The derived images of a layer: reduced levels, thumbnails, the reduced vector image and the
// halftone tiles of an 8-bit layer with a screen.
//
// So far every update rebuilds its preview whole, and the thumbnails are sized and cleared but not
// drawn; updates limited to the changed rectangle and the thumbnail drawing come with the layer
// previews.
#include "app/manga_system.h"
#include "document/manga_engine.h"
#include "document/render_params.h"
#include "image/size_fit.h"

namespace tavu {

namespace {

void RebuildLevelsOfKind(CMangaLayer* layer) {
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            layer->mipmap32.RebuildLevels();
            break;
        case CMangaLayer::kKind8:
            layer->mipmap8.RebuildLevels();
            break;
        case CMangaLayer::kKind1:
            layer->mipmap1.RebuildLevels();
            break;
        default:
            break;
    }
}

}  // namespace

void CMangaLayer::UpdatePreviews() {
    UpdateVectorImage();
    RebuildLevelsOfKind(this);
    UpdateThumbnail();
    UpdateHalftoneTiles();
}

void CMangaLayer::UpdateMipmapRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    (void)x;
    (void)y;
    (void)w;
    (void)h;
    UpdatePreviews();
}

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

void CMangaLayer::UpdateThumbnail() {}

void CMangaLayer::UpdateVectorImage() {
    if (kind != kKindVector) return;
    vectorImage.Fill(0);
    RenderVectorsInto(&vectorImage);
}

void CMangaLayer::ClearVectorImage() {
    vectorImage.Fill(0);
}

void CMangaLayer::RenderVectorsInto(CImage32* image) const {
    if (kind != kKindVector || !image) return;
    TRenderParams params;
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
    if (kind != kKind8) return;
    tiles1.DeleteTiles();
    mipmap1.ClearLevels();
    if (prop.halftoneType == 0) return;
    if (tiles1.width != tiles8.width || tiles1.height != tiles8.height) {
        tiles1.Resize(int32_t(tiles8.width), int32_t(tiles8.height));
        mipmap1.ResizeLevels();
    }
    // The screen is anchored at the layer grid's top-left pixel.
    for (int32_t ty = 0; ty < tiles8.tilesDown; ++ty) {
        for (int32_t tx = 0; tx < tiles8.tilesAcross; ++tx) {
            const CImage8* tile = tiles8.GetTile(tx, ty);
            if (!tile) continue;
            for (int32_t r = 0; r < 128; ++r) {
                const uint8_t* row = CImageTile8::TileRow(tile, r);
                const int32_t y = ty * 128 + r;
                for (int32_t c = 0; c < 128; ++c) {
                    const int32_t x = tx * 128 + c;
                    if (row[c] && halftone.GetBit(x, y, row[c])) tiles1.SetPixel(x, y, 1);
                }
            }
        }
    }
    mipmap1.RebuildLevels();
}

}  // namespace tavu
