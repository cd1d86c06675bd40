// The layer compositor: the layer stack of a document turned into one 32-bit picture, a band of
// rows at a time, into a plain image or a tile grid; and the whole-canvas flattening built on it.
//
// A clipping group is built in a scratch image: the base layer is drawn into it opaque-normal in
// its own colour, clipped layers change its colours only (their modes keep the alpha), masking
// layers remove alpha, and the finished group is blended onto the picture with the base layer's
// own mode and opacity. A base layer without visible clipped layers goes straight onto the
// picture, so the scratch image is only filled when a group needs it.
//
// Every drawing step is one tile blit of the image core: rows without tiles are skipped, the row
// kernels run on the tiles' own rows, and nothing is allocated per pixel or per row.

#include "document/document_busy.h"
#include "document/manga_engine.h"
#include "document/release_empty_tiles.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"
#include "vector/render_params.h"

namespace tavu {

namespace {

// Blit modes of masking layers.
constexpr int8_t kMaskOp = 21;
constexpr int8_t kMaskOpInverse = 22;
constexpr int8_t kOverOp = 25;
constexpr int32_t kBandRows = 256;

// A plain image as the composite's target.
struct TImageTarget {
    CImage32* image;
    int32_t Width() const { return image->width; }
    int32_t Height() const { return image->height; }
    void Fill(uint32_t colour) { image->Fill(colour); }
    void Draw32(const TBltInfo32& op, int32_t x, int32_t y, CImageTile32* grid) {
        BltTile32ToImage32(op, image, x, y, grid);
    }
    void Draw8(const TBltInfo32& op, int32_t x, int32_t y, CImageTile8* grid) {
        BltTiles8ToImage32(op, image, x, y, grid);
    }
    void Draw1(const TBltInfo32& op, int32_t x, int32_t y, CImageTile1* grid) {
        BltTiles1ToImage32(op, image, x, y, grid);
    }
    void DrawImage(const TBltInfo32& op, int32_t x, int32_t y, const CImage32& source) {
        image->BltImage(op, x, y, source);
    }
};

// A 32-bit tile grid as the composite's target.
struct TTileTarget {
    CImageTile32* grid;
    int32_t Width() const { return int32_t(grid->width); }
    int32_t Height() const { return int32_t(grid->height); }
    void Fill(uint32_t colour) { grid->Fill(colour); }
    void Draw32(const TBltInfo32& op, int32_t x, int32_t y, CImageTile32* source) {
        BltTileRect32ToTile32(grid, op, x, y, source, 0, 0, int32_t(source->width), int32_t(source->height));
    }
    void Draw8(const TBltInfo32& op, int32_t x, int32_t y, CImageTile8* source) {
        BltTile8ToTile32(op, grid, x, y, source);
    }
    void Draw1(const TBltInfo32& op, int32_t x, int32_t y, CImageTile1* source) {
        BltTiles1ToTiles32(op, grid, x, y, source);
    }
    void DrawImage(const TBltInfo32& op, int32_t x, int32_t y, const CImage32& source) {
        BltImage32ToTile32(op, grid, x, y, &source);
    }
};

// What one layer draws: a grid of one of three depths or the image its objects were drawn into.
struct TLayerSource {
    CImageTile32* grid32 = nullptr;
    CImageTile8* grid8 = nullptr;
    CImageTile1* grid1 = nullptr;
    const CImage32* image = nullptr;

    template <class TTarget>
    void DrawOnto(TTarget& target, const TBltInfo32& op, int32_t x, int32_t y) const {
        if (grid32)
            target.Draw32(op, x, y, grid32);
        else if (grid8)
            target.Draw8(op, x, y, grid8);
        else if (grid1)
            target.Draw1(op, x, y, grid1);
        else if (image)
            target.DrawImage(op, 0, 0, *image);
    }
};

// The group image and the image vector layers are drawn into; kept across the bands of one
// whole-canvas operation, so each is allocated once per operation rather than once per band.
struct TCompositeScratch {
    CImage32 groupImage;
    CImage32 vectorImage;
};

template <class TTarget>
void CompositeLayers(CMangaEngine& doc, TTarget target, const TCompositeOptions& options, int32_t band,
                     int32_t xOffset, TCompositeScratch& scratch) {
    const int32_t tw = target.Width(), th = target.Height();
    if (tw <= 0 || th <= 0) return;
    const int32_t by = int32_t(-int64_t(th) * band);
    target.Fill(options.background);

    CImage32& groupImage = scratch.groupImage;
    TImageTarget group{&groupImage};
    CImage32& vectorImage = scratch.vectorImage;
    bool pendingFlush = false;
    TBltInfo32 flushOp;
    flushOp.mode = 0;
    flushOp.over = 1;
    TBltInfo32 baseOp;
    baseOp.mode = kOverOp;
    baseOp.over = 1;

    const int32_t count = doc.GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        CMangaLayer* layer = doc.GetLayerAt(i);
        const TMangaLayerProp& p = layer->prop;
        const bool isBase = !p.clipping && !p.masking;
        bool groupHere = false;
        if (isBase) {
            if (pendingFlush) {
                target.DrawImage(flushOp, 0, 0, groupImage);
                pendingFlush = false;
            }
            if (doc.HasVisibleClippedLayers(i) && groupImage.Resize(tw, th)) {
                groupImage.Fill(0);
                groupHere = true;
                flushOp.mode = layer->GetBaseBlendOp();
                flushOp.opacity = p.alpha;
                baseOp.color = p.color;
            }
        }
        const int32_t x = xOffset + p.ofsx, y = by + p.ofsy;

        TBltInfo32 maskOp;
        maskOp.mode = p.maskingType == 1 ? kMaskOpInverse : kMaskOp;
        maskOp.opacity = p.alpha;
        TBltInfo32 layerOp;
        layerOp.mode = layer->GetBaseBlendOp();
        layerOp.opacity = p.alpha;
        layerOp.color = p.color;
        if (options.monoColors) layerOp.color = CMangaEngine::ToMonoColor(layerOp.color);
        if (options.blackColors) layerOp.color = 0xff000000u;

        const bool shown = p.visible && (!p.draft || options.showDraft);
        if (shown) {
            TLayerSource source;
            switch (layer->kind) {
                case CMangaLayer::kKind32:
                    source.grid32 = &layer->tiles32;
                    break;
                case CMangaLayer::kKind8:
                    if (p.halftoneType != 0 && !options.ignoreHalftone)
                        source.grid1 = &layer->tiles1;
                    else
                        source.grid8 = &layer->tiles8;
                    break;
                case CMangaLayer::kKind1:
                    source.grid1 = &layer->tiles1;
                    break;
                default: {
                    if (!vectorImage.Resize(tw, th)) break;
                    vectorImage.Fill(0);
                    TRenderParams params;
                    params.offsetX = xOffset;
                    params.offsetY = by;
                    params.aaMode = p.aa;
                    params.noGuides = true;
                    for (int32_t k = 0; k < layer->objects.Count(); ++k) {
                        const CMangaVector* object = layer->objects.Get(k);
                        if (object->prop.visible) object->Render(&vectorImage, params);
                    }
                    source.image = &vectorImage;
                    break;
                }
            }
            if (p.clipping) {
                layerOp.mode = layer->GetBlendOp();
                source.DrawOnto(group, layerOp, x, y);
            }
            if (p.masking) source.DrawOnto(group, maskOp, x, y);
            if (isBase) {
                layerOp.over = 1;
                if (!groupHere) source.DrawOnto(target, layerOp, x, y);
            }
            if (groupHere) {
                source.DrawOnto(group, baseOp, x, y);
                pendingFlush = true;
            }
        }
        if (!isBase && pendingFlush && i == count - 1) {
            target.DrawImage(flushOp, 0, 0, groupImage);
            pendingFlush = false;
        }
    }

    TBltInfo32 overlayOp;
    overlayOp.mode = kOverOp;
    for (int32_t k = 0; k < doc.GetOverlayCount(); ++k) {
        COverlayImage* overlay = doc.GetOverlay(k);
        target.Draw32(overlayOp, xOffset + overlay->x, by + overlay->y, &overlay->tiles);
    }
}

}  // namespace

void CMangaEngine::Composite(CImage32* target, const TCompositeOptions& options, int32_t band,
                             int32_t xOffset) {
    if (!target || !target->pixels) return;
    TCompositeScratch scratch;
    CompositeLayers(*this, TImageTarget{target}, options, band, xOffset, scratch);
}

void CMangaEngine::CompositeToTiles(CImageTile32* target, const TCompositeOptions& options, int32_t band,
                                    int32_t xOffset) {
    if (!target) return;
    TCompositeScratch scratch;
    CompositeLayers(*this, TTileTarget{target}, options, band, xOffset, scratch);
}

int32_t CMangaEngine::CompositeToImage(CImage32* target, const TCompositeOptions& options,
                                       TProgressCallback progress) {
    if (IsDocumentBusy()) return 0;
    if (!target || !target->pixels) return 1;
    SetDocumentBusy(true);
    CImage32 bandImage(target->width, kBandRows);
    TCompositeScratch scratch;
    const int32_t n = target->height / kBandRows;
    for (int32_t i = 0; i <= n && bandImage.pixels; ++i) {
        CompositeLayers(*this, TImageTarget{&bandImage}, options, i, 0, scratch);
        target->CopyFrom(0, kBandRows * i, bandImage);
        ReportProgressStep(progress, i, n);
    }
    SetDocumentBusy(false);
    return 1;
}

bool CMangaEngine::CompositeBandToTiles(CImageTile32* target, int32_t band,
                                        const TCompositeOptions& options) {
    if (!target) return false;
    target->Resize(width, kBandRows);
    CompositeToTiles(target, options, band, 0);
    return int64_t(kBandRows) * band <= height;
}

namespace {

// The bands of a flattening: each band that meets the requested rows is composed into a band grid,
// its transparent tiles are dropped, and it is merged into the target; empty target tiles of the
// band are released again afterwards.
template <class TTarget, class TMerge>
int32_t FlattenBands(CMangaEngine& doc, TTarget* target, const TCompositeOptions& options, int32_t firstRow,
                     int32_t rowCount, TProgressCallback progress, TMerge merge) {
    if (IsDocumentBusy()) return 0;
    if (!target) return 1;
    SetDocumentBusy(true);
    CImageTile32 band;
    band.Resize(int32_t(target->width), kBandRows);
    TCompositeScratch scratch;
    const int32_t n = int32_t(target->height) / kBandRows;
    for (int32_t i = 0; i <= n; ++i) {
        ReportProgressStep(progress, i, n);
        const int64_t y0 = int64_t(kBandRows) * i;
        if (y0 + kBandRows < firstRow || y0 >= int64_t(firstRow) + rowCount) continue;
        band.DeleteTiles();
        CompositeLayers(doc, TTileTarget{&band}, options, i, 0, scratch);
        ReleaseEmptyTiles32(&band);
        merge(target, &band, int32_t(y0));
    }
    SetDocumentBusy(false);
    return 1;
}

}  // namespace

int32_t CMangaEngine::FlattenToTiles32(CImageTile32* target, const TCompositeOptions& options,
                                       int32_t firstRow, int32_t rowCount, TProgressCallback progress) {
    return FlattenBands(*this, target, options, firstRow, rowCount, progress,
                        [](CImageTile32* dst, CImageTile32* band, int32_t y0) {
                            // OR onto the empty target rows is a copy that skips rows without tiles.
                            TBltInfo32 op;
                            op.mode = 2;
                            BltTileRect32ToTile32(dst, op, 0, y0, band, 0, 0, int32_t(band->width),
                                                  kBandRows);
                            ReleaseEmptyTiles32InRect(dst, 0, y0, int32_t(dst->width), kBandRows);
                        });
}

int32_t CMangaEngine::FlattenToTiles8(CImageTile8* target, const TCompositeOptions& options, int32_t firstRow,
                                      int32_t rowCount, TProgressCallback progress) {
    return FlattenBands(*this, target, options, firstRow, rowCount, progress,
                        [](CImageTile8* dst, CImageTile32* band, int32_t y0) {
                            // Ink density: alpha x (255 - luminance) / 255.
                            TBltInfo8 op;
                            op.mode = 19;
                            BltTiles32ToTiles8(op, dst, 0, y0, band);
                            ReleaseEmptyTiles8InRect(dst, 0, y0, int32_t(dst->width), kBandRows);
                        });
}

}  // namespace tavu
