// How the layer stack becomes steps. A clipping group is built in a scratch image: the base layer
// is drawn into it opaque-normal in its own colour, clipped layers change its colours only (their
// modes keep the alpha), masking layers remove alpha, and the finished group is blended onto the
// picture with the base layer's own mode and opacity. A base layer without visible clipped layers
// goes straight onto the picture, so the scratch image is only used when a group needs it.

#include "document/composite_plan.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "image/tile_blit.h"
#include "vector/render_params.h"

namespace tavu {

namespace {

// Blit modes of masking layers.
constexpr int8_t kMaskOp = 21;
constexpr int8_t kMaskOpInverse = 22;
constexpr int8_t kOverOp = 25;

// Whether the rectangle (x, y, w, h) of the grid lies inside it, in present tiles, with every
// pixel's alpha 255. Stops at the first row that is not.
bool IsOpaqueRect(const CImageTile32& grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < 0 || y < 0 || int64_t(x) + w > grid.width || int64_t(y) + h > grid.height) return false;
    for (int32_t row = y; row < y + h; ++row)
        for (int32_t x0 = x; x0 < x + w;) {
            const int32_t x1 = std::min(x + w, (x0 | CImageTile32::kTileMask) + 1);
            const CImage32* tile =
                grid.GetTile(x0 >> CImageTile32::kTileShift, row >> CImageTile32::kTileShift);
            if (!tile) return false;
            const uint32_t* p = CImageTile32::TileRow(tile, row) + (x0 & CImageTile32::kTileMask);
            uint32_t all = 0xFFFFFFFFu;
            for (int32_t i = 0; i < x1 - x0; ++i) all &= p[i];
            if ((all >> 24) != 0xFF) return false;
            x0 = x1;
        }
    return true;
}

bool IsShown(const TMangaLayerProp& p, const TCompositeOptions& options) {
    return p.visible && (!p.draft || options.showDraft);
}

}  // namespace

bool CCompositePlan::DrawsObjects(CMangaEngine& doc, const TCompositeOptions& options) {
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        if (layer->IsVector() && IsShown(layer->prop, options)) return true;
    }
    return false;
}

bool CCompositePlan::Build(CMangaEngine& doc, const TCompositeOptions& options, int32_t width, int32_t height,
                           int32_t band, int32_t xOffset) {
    steps_.clear();
    background_ = options.background;
    if (width <= 0 || height <= 0) return false;
    const int32_t by = int32_t(-int64_t(height) * band);

    bool pendingFlush = false;
    TBltInfo32 flushOp;
    flushOp.mode = 0;
    flushOp.over = 1;
    TBltInfo32 baseOp;
    baseOp.mode = kOverOp;
    baseOp.over = 1;
    auto flush = [&] {
        TStep step;
        step.kind = EStep::kFlushGroup;
        step.op = flushOp;
        steps_.push_back(step);
    };
    size_t vectorCount = 0;

    const int32_t count = doc.GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        CMangaLayer* layer = doc.GetLayerAt(i);
        const TMangaLayerProp& p = layer->prop;
        const bool isBase = !p.clipping && !p.masking;
        bool groupHere = false;
        if (isBase) {
            if (pendingFlush) {
                flush();
                pendingFlush = false;
            }
            if (doc.HasVisibleClippedLayers(i)) {
                TStep step;
                step.kind = EStep::kStartGroup;
                steps_.push_back(step);
                groupHere = true;
                flushOp.mode = layer->GetBaseBlendOp();
                flushOp.opacity = p.alpha;
                baseOp.color = p.color;
            }
        }

        TBltInfo32 maskOp;
        maskOp.mode = p.maskingType == 1 ? kMaskOpInverse : kMaskOp;
        maskOp.opacity = p.alpha;
        TBltInfo32 layerOp;
        layerOp.mode = layer->GetBaseBlendOp();
        layerOp.opacity = p.alpha;
        layerOp.color = p.color;
        if (options.monoColors) layerOp.color = CMangaEngine::ToMonoColor(layerOp.color);
        if (options.blackColors) layerOp.color = 0xff000000u;

        if (IsShown(p, options)) {
            TStep draw;
            draw.x = xOffset + p.ofsx;
            draw.y = by + p.ofsy;
            switch (layer->kind) {
                case CMangaLayer::kKind32:
                    draw.source.grid32 = &layer->tiles32;
                    break;
                case CMangaLayer::kKind8:
                    if (p.halftoneType != 0 && !options.ignoreHalftone)
                        draw.source.grid1 = &layer->tiles1;
                    else
                        draw.source.grid8 = &layer->tiles8;
                    break;
                case CMangaLayer::kKind1:
                    draw.source.grid1 = &layer->tiles1;
                    break;
                default: {
                    // The objects are drawn into a band image that lies at the band's origin.
                    draw.x = draw.y = 0;
                    if (vectorCount == vectorImages_.size())
                        vectorImages_.push_back(std::make_unique<CImage32>());
                    CImage32& image = *vectorImages_[vectorCount++];
                    if (!image.Resize(width, height)) break;
                    image.Fill(0);
                    TRenderParams params;
                    params.offsetX = xOffset;
                    params.offsetY = by;
                    params.aaMode = p.aa;
                    params.noGuides = true;
                    for (int32_t k = 0; k < layer->objects.Count(); ++k) {
                        const CMangaVector* object = layer->objects.Get(k);
                        if (object->prop.visible) object->Render(&image, params);
                    }
                    draw.source.image = &image;
                    break;
                }
            }
            if (p.clipping) {
                layerOp.mode = layer->GetBlendOp();
                draw.op = layerOp;
                draw.ontoGroup = true;
                steps_.push_back(draw);
            }
            if (p.masking) {
                draw.op = maskOp;
                draw.ontoGroup = true;
                steps_.push_back(draw);
            }
            if (isBase) {
                layerOp.over = 1;
                if (!groupHere) {
                    draw.op = layerOp;
                    draw.ontoGroup = false;
                    steps_.push_back(draw);
                }
            }
            if (groupHere) {
                draw.op = baseOp;
                draw.ontoGroup = true;
                steps_.push_back(draw);
                pendingFlush = true;
            }
        }
        if (!isBase && pendingFlush && i == count - 1) {
            flush();
            pendingFlush = false;
        }
    }

    TStep overlay;
    overlay.op.mode = kOverOp;
    for (int32_t k = 0; k < doc.GetOverlayCount(); ++k) {
        COverlayImage* image = doc.GetOverlay(k);
        overlay.source.grid32 = &image->tiles;
        overlay.x = xOffset + image->x;
        overlay.y = by + image->y;
        steps_.push_back(overlay);
    }
    return true;
}

void CCompositePlan::Draw(const TStep& step, CImage32* onto, int32_t x, int32_t y) const {
    const TSource& s = step.source;
    const int32_t dx = step.x - x, dy = step.y - y;
    if (s.grid32)
        BltTile32ToImage32(step.op, onto, dx, dy, s.grid32);
    else if (s.grid8)
        BltTiles8ToImage32(step.op, onto, dx, dy, s.grid8);
    else if (s.grid1)
        BltTiles1ToImage32(step.op, onto, dx, dy, s.grid1);
    else if (s.image)
        onto->BltImage(step.op, dx, dy, *s.image);
}

// A step that draws a 32-bit grid straight onto the picture in mode 25 at opacity 255 stores its
// source pixel wherever that pixel is opaque. Where it covers the whole piece so, the picture
// before it does not matter: no group is pending at a layer drawn straight (a pending group is
// flushed before its base-level successor is drawn), and the groups after it start empty.
size_t CCompositePlan::FirstShownStep(int32_t x, int32_t y, int32_t w, int32_t h) const {
    for (size_t k = steps_.size(); k-- > 0;) {
        const TStep& step = steps_[k];
        if (step.kind != EStep::kDraw || step.ontoGroup || !step.source.grid32 || step.op.mode != kOverOp ||
            step.op.opacity != 255)
            continue;
        if (IsOpaqueRect(*step.source.grid32, x - step.x, y - step.y, w, h)) return k;
    }
    return 0;
}

void CCompositePlan::Run(CImage32* piece, int32_t x, int32_t y, CImage32* group) const {
    if (!piece || !piece->pixels) return;
    const size_t first = FirstShownStep(x, y, piece->width, piece->height);
    if (first == 0) piece->Fill(background_);
    // Until a group starts there is nothing to draw into: layers clipped to no base are not shown.
    bool groupReady = false;
    for (size_t k = first; k < steps_.size(); ++k) {
        const TStep& step = steps_[k];
        switch (step.kind) {
            case EStep::kStartGroup:
                groupReady = group->Resize(piece->width, piece->height);
                if (groupReady) group->Fill(0);
                break;
            case EStep::kFlushGroup:
                if (groupReady) piece->BltImage(step.op, 0, 0, *group);
                break;
            case EStep::kDraw:
                if (!step.ontoGroup)
                    Draw(step, piece, x, y);
                else if (groupReady)
                    Draw(step, group, x, y);
                break;
        }
    }
}

}  // namespace tavu
