// The bitmap-priority layer compositor: the visible part of the document composed unrotated at
// the scale of one mip level (background, layers with clipping groups and masks, the filter
// preview in place of the active layer, the floating pixels of a move or free transform, the
// selection tint and the overlay images). The redraw then turns and scales that picture into
// the window; the scroll path composes 256 x 256 blocks with it, without vector layers.
#include <cmath>

#include "document/manga_engine.h"
#include "image/tile_blit.h"
#include "support/manga_system.h"
#include "view/clip_group_pass.h"
#include "view/layer_source.h"
#include "view/manga_view.h"
#include "view/transformed_tiles.h"
#include "view/view_overlays.h"

namespace tavu {

namespace {

constexpr uint32_t kCheckerLight = 0xFFF8F8F8u;
constexpr uint32_t kCheckerDark = 0xFFE8E8E8u;
constexpr int8_t kInverseCoverageMode = 18;
constexpr int8_t kCoverageMode = 4;
constexpr int8_t kPaintOverMode = 25;

// Clip-flag words: bit 0 clipping, bit 1 masking of type 0, bit 2 masking of type 1.
constexpr int32_t kClipBit = 1;
constexpr int32_t kMaskBit = 2;
constexpr int32_t kMaskInverseBit = 4;

}  // namespace

void CMangaView::SaveLayerClipFlags(std::vector<int32_t>* flags) const {
    flags->clear();
    if (!document) return;
    for (int32_t i = 0; i < document->GetLayerCount(); ++i) {
        const TMangaLayerProp& p = document->GetLayerAt(i)->prop;
        int32_t word = p.clipping ? kClipBit : 0;
        if (p.masking) word |= p.maskingType == 1 ? kMaskInverseBit : kMaskBit;
        flags->push_back(word);
    }
}

void CMangaView::ClearLayerClipFlags() {
    if (!document) return;
    for (int32_t i = 0; i < document->GetLayerCount(); ++i) {
        TMangaLayerProp& p = document->GetLayerAt(i)->prop;
        p.clipping = false;
        p.masking = false;
    }
}

void CMangaView::RestoreLayerClipFlags(const std::vector<int32_t>& flags) {
    if (!document || int64_t(flags.size()) != document->GetLayerCount()) return;
    for (int32_t i = 0; i < document->GetLayerCount(); ++i) {
        TMangaLayerProp& p = document->GetLayerAt(i)->prop;
        const int32_t word = flags[size_t(i)];
        p.clipping = (word & kClipBit) != 0;
        p.masking = (word & (kMaskBit | kMaskInverseBit)) != 0;
        if (word & kMaskBit)
            p.maskingType = 0;
        else if (word & kMaskInverseBit)
            p.maskingType = 1;
    }
}

NRECT CMangaView::CanvasRectToWindowSquare(int32_t x, int32_t y, int32_t w, int32_t h, double angle,
                                           double zoom) const {
    double cx = 0, cy = 0;
    CanvasToWindow(x + w * 0.5, y + h * 0.5, &cx, &cy);
    double s = std::max(w, h) * zoom;
    if (angle != 0) s *= std::sqrt(2.0);
    const int32_t n = int32_t(s + 2);
    return NRECT(int32_t(cx - n / 2), int32_t(cy - n / 2), n, n);
}

void CMangaView::CompositeLayers(CImage32* target, int32_t ox, int32_t oy, bool showFloating,
                                 const NRECT& originRect, int32_t level, double scale, bool skipVector,
                                 bool allowEmphasis) {
    (void)originRect;  // its top-left is (ox, oy)
    if (!document) return;
    const CMangaSystem& settings = Settings();
    clipGroup->Resize(target->width, target->height);
    CClipGroupPass pass(target, clipGroup.get(), NRECT(0, 0, clipGroup->width, clipGroup->height));

    if (settings.checkerBG)
        FillCheckerRows(*target, NRECT(0, 0, target->width, target->height), kCheckerLight, kCheckerDark, 16,
                        int32_t(-ox * scale), int32_t(-oy * scale));
    else
        target->Fill(0xFFFFFFFFu);

    const bool emphasis = allowEmphasis && settings.activeEmphasis;
    std::vector<int32_t> savedFlags;
    if (emphasis) {
        SaveLayerClipFlags(&savedFlags);
        ClearLayerClipFlags();
    }
    const int32_t count = document->GetLayerCount();
    const int32_t active = document->GetActiveLayerIndex();
    const bool halftoneAsBits = !previewActive && !transformActive;
    for (int32_t i = 0; i < count; ++i) {
        CMangaLayer& layer = *document->GetLayerAt(i);
        const TMangaLayerProp& p = layer.prop;
        const int32_t px = int32_t(std::floor(layer.GetMoveOffsetX() + 0.5) + p.ofsx);
        const int32_t py = int32_t(std::floor(layer.GetMoveOffsetY() + 0.5) + p.ofsy);
        const int32_t tx = int32_t(std::floor(scale * (px - ox)));
        const int32_t ty = int32_t(std::floor(scale * (py - oy)));
        TBltInfo32 layerOp = CClipGroupPass::LayerOp(layer);
        const TBltInfo32 maskOp = CClipGroupPass::MaskOp(layer);
        bool visible = p.visible;
        if (emphasis) {
            if (i != active)
                layerOp.opacity = uint8_t(layerOp.opacity / 12);
            else if (layer.IsRaster())
                visible = true;
        }
        const CClipGroupPass::ERole role = pass.Begin(*document, i, layer);
        CImage32* onto = pass.Onto(role);
        const TBltInfo32 op = pass.Op(role, layerOp, maskOp);

        const ELayerDepth depth = LayerDepth(layer, halftoneAsBits);
        if (visible && layer.IsRaster()) {
            TLayerSource source = LayerLevelSource(layer, depth, level);
            if (previewActive && i == active) {
                source = TLayerSource();
                if (depth == ELayerDepth::k32)
                    source.grid32 = &previewTiles32;
                else if (depth == ELayerDepth::k8 || level > 0)
                    source.grid8 = &previewTiles8;
                else
                    source.grid1 = &previewTiles1;
            }
            if (!source.IsEmpty()) {
                source.Draw(op, onto, tx, ty);
                pass.Drawn(role, PlacedRect(*onto, tx, ty, source.Width(), source.Height()));
            }
        } else if (visible && layer.IsVector() && !skipVector) {
            const int32_t cx = int32_t(std::floor(scale * (layerCacheX - ox)));
            const int32_t cy = int32_t(std::floor(scale * (layerCacheY - oy)));
            onto->BltImage(op, cx, cy, layer.viewCache);
            pass.Drawn(role, NRECT(0, 0, onto->width, onto->height));
        }
        pass.End(i, count, role);

        if (i != active || !showFloating || !layer.IsRaster()) continue;
        // The lifted pixels of an 8-bit layer are in its 8-bit float grids even when the layer
        // shows its halftone, so they are drawn from those (in grey levels) rather than not at all.
        const ELayerDepth floatDepth = LayerDepth(layer, false);
        if (moveActive) {
            const TLayerSource floating = MipLevelSource(floatMip32, floatMip8, floatMip1, floatDepth, level);
            const int32_t fx = int32_t(scale * (std::floor(GetMoveDeltaX() + 0.5) + moveOriginX - ox + p.ofsx));
            const int32_t fy = int32_t(scale * (std::floor(GetMoveDeltaY() + 0.5) + moveOriginY - oy + p.ofsy));
            floating.Draw(layerOp, target, fx, fy);
        }
        if (transformActive) {
            const TLayerSource floating = MipLevelSource(floatMip32, floatMip8, floatMip1, floatDepth, level);
            const double cx = transformBounds.x + transformBounds.width * 0.5 + std::floor(transformOffsetX + 0.5);
            const double cy = transformBounds.y + transformBounds.height * 0.5 + std::floor(transformOffsetY + 0.5);
            TQuadPaint paint;
            paint.color = p.color;
            paint.opacity = p.alpha;
            DrawTransformedSource(floating, target, int32_t(scale * (cx - ox)), int32_t(scale * (cy - oy)),
                                  transformAngle, transformScaleX, transformScaleY, paint);
        }
    }

    if (!transformActive) {
        CMangaSelect* select = document->GetActiveSelect();
        const bool quick = settings.quickMask != 0;
        if (select && select->mask.HasTiles() &&
            (quick || settings.selectDisplayMode == 2 || settings.selectDisplayMode == 3)) {
            CImageTile8* mask = level >= 0 && level <= 7 ? select->mipmap.levels[level] : nullptr;
            if (level == 0) mask = &select->mask;
            if (mask) {
                TBltInfo32 tint;
                tint.mode = quick ? kCoverageMode : kInverseCoverageMode;
                tint.color = quick ? settings.quickMaskColor : settings.selectColorValue;
                tint.opacity = quick ? settings.quickMaskAlpha : settings.selectColorAlpha;
                BltTiles8ToImage32(tint, target, int32_t(std::floor(-ox * scale)), int32_t(std::floor(-oy * scale)),
                                   mask);
            }
        }
    }
    TBltInfo32 overlayOp;
    overlayOp.mode = kPaintOverMode;
    for (int32_t k = 0; k < document->GetOverlayCount(); ++k) {
        COverlayImage* overlay = document->GetOverlay(k);
        CImageTile32* grid = level >= 0 && level <= 7 ? overlay->mipmap.levels[level] : nullptr;
        if (level == 0) grid = &overlay->tiles;
        if (grid)
            BltTile32ToImage32(overlayOp, target, int32_t(std::floor(scale * (overlay->x - ox))),
                               int32_t(std::floor(scale * (overlay->y - oy))), grid);
    }
    if (emphasis) RestoreLayerClipFlags(savedFlags);
}

}  // namespace tavu
