// The layer pass that both display modes compose with (AddLayerSteps: layers with clipping
// groups and masks, the filter preview in place of the active layer, the floating pixels of a
// move or free transform), and the bitmap-priority compositor built on it: the visible part of
// the document composed unrotated at the scale of one mip level, with background, selection
// tint and overlay images. The redraw then turns and scales that picture into the window; the
// scroll path composes 256 x 256 blocks with it, without vector layers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/manga_engine.h"
#include "image/blt_info.h"
#include "image/parallel_for.h"
#include "image/tile_blit.h"
#include "support/manga_system.h"
#include "view/clip_group_pass.h"
#include "view/compose_steps.h"
#include "view/layer_pass.h"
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
    if (!target) return;
    const NRECT whole(0, 0, target->width, target->height);
    CompositeLayersAt(target, whole, {whole}, ox, oy, showFloating, level, scale, skipVector, allowEmphasis);
}

bool CMangaView::CanCompositeLayersAt(int32_t dx, int32_t dy, double scale) const {
    if (moveActive || transformActive) return false;
    const double ex = dx / scale, ey = dy / scale;
    return ex == std::floor(ex) && ey == std::floor(ey) && std::fabs(ex) < 1e9 && std::fabs(ey) < 1e9;
}

void CMangaView::CompositeLayersAt(CImage32* target, const NRECT& placed, const std::vector<NRECT>& areas, int32_t ox,
                                   int32_t oy, bool showFloating, int32_t level, double scale, bool skipVector,
                                   bool allowEmphasis,
                                   const std::function<void(CImage32*, const NRECT&)>& overlay) {
    if (!document || !target) return;
    const CMangaSystem& settings = Settings();
    clipGroup->Resize(target->width, target->height);
    CComposeSteps steps;
    // Every position is the one the picture alone would get, moved by the placement.
    const int32_t dx = placed.x, dy = placed.y;
    if (settings.checkerBG)
        steps.FillChecker(placed, kCheckerLight, kCheckerDark, 16, int32_t(-ox * scale) + dx,
                          int32_t(-oy * scale) + dy);
    else
        steps.Fill(placed, 0xFFFFFFFFu);

    TLayerPass pass;
    pass.width = target->width;
    pass.height = target->height;
    pass.map.scale = scale;
    // The canvas pixel at the target's top-left: the placement is a whole number of canvas pixels
    // (CanCompositeLayersAt), so the layers land exactly where they would, moved by the placement.
    pass.map.originX = int32_t(ox - dx / scale);
    pass.map.originY = int32_t(oy - dy / scale);
    pass.level = level;
    pass.vectorX = int32_t(std::floor(scale * (layerCacheX - ox))) + dx;
    pass.vectorY = int32_t(std::floor(scale * (layerCacheY - oy))) + dy;
    pass.drawVectors = !skipVector;
    pass.showFloating = showFloating;
    pass.emphasis = allowEmphasis && settings.activeEmphasis;
    std::vector<int32_t> savedFlags;
    if (pass.emphasis) {
        SaveLayerClipFlags(&savedFlags);
        ClearLayerClipFlags();
    }
    AddLayerSteps(&steps, pass);
    if (pass.emphasis) RestoreLayerClipFlags(savedFlags);

    if (!transformActive) {
        TBltInfo32 tint;
        if (CImageTile8* mask = SelectionTint(level, &tint))
            steps.Draw(CComposeSteps::EOnto::kTarget, tint, TLayerSource{nullptr, mask, nullptr},
                       int32_t(std::floor(-ox * scale)) + dx, int32_t(std::floor(-oy * scale)) + dy, 0, 0,
                       int32_t(mask->width), int32_t(mask->height));
    }
    TBltInfo32 overlayOp;
    overlayOp.mode = kPaintOverMode;
    for (int32_t k = 0; k < document->GetOverlayCount(); ++k) {
        COverlayImage* image = document->GetOverlay(k);
        if (CImageTile32* grid = OverlayLevel(image, level))
            steps.Draw(CComposeSteps::EOnto::kTarget, overlayOp, TLayerSource{grid, nullptr, nullptr},
                       int32_t(std::floor(scale * (image->x - ox))) + dx,
                       int32_t(std::floor(scale * (image->y - oy))) + dy, 0, 0, int32_t(grid->width),
                       int32_t(grid->height));
    }
    if (overlay) steps.Overlay(overlay);
    std::vector<NRECT> drawn;
    for (const NRECT& area : areas) {
        NRECT part;
        part.Intersect(placed, area);
        if (!part.IsEmpty()) drawn.push_back(part);
    }
    // One area is cut into pieces by the steps themselves; several are pieces already.
    if (drawn.size() == 1)
        steps.Run(target, clipGroup.get(), drawn[0]);
    else
        ParallelFor(int32_t(drawn.size()), [&](int32_t k) { steps.RunPiece(target, clipGroup.get(), drawn[size_t(k)]); });
}

CImageTile8* CMangaView::SelectionTint(int32_t level, TBltInfo32* tint) const {
    const CMangaSystem& settings = Settings();
    CMangaSelect* select = document->GetActiveSelect();
    const bool quick = settings.quickMask != 0;
    if (!select || !select->mask.HasTiles()) return nullptr;
    if (!quick && settings.selectDisplayMode != 2 && settings.selectDisplayMode != 3) return nullptr;
    tint->mode = quick ? kCoverageMode : kInverseCoverageMode;
    tint->color = quick ? settings.quickMaskColor : settings.selectColorValue;
    tint->opacity = quick ? settings.quickMaskAlpha : settings.selectColorAlpha;
    if (level == 0) return &select->mask;
    return level > 0 && level <= 7 ? select->mipmap.levels[level] : nullptr;
}

CImageTile32* CMangaView::OverlayLevel(COverlayImage* overlay, int32_t level) {
    if (level == 0) return &overlay->tiles;
    return level > 0 && level <= 7 ? overlay->mipmap.levels[level] : nullptr;
}

void CMangaView::AddLayerSteps(CComposeSteps* steps, const TLayerPass& pass) {
    using EOnto = CComposeSteps::EOnto;
    CClipGroupPass groups(steps, NRECT(0, 0, pass.width, pass.height));
    const double r = pass.residual;
    // A source with its top-left at (x, y) of the picture, scaled by what the level leaves of the
    // zoom; answers the rectangle it can touch.
    auto draw = [&](EOnto onto, const TLayerSource& source, const TBltInfo32& op, double x, double y) {
        const int32_t w = source.Width(), h = source.Height();
        if (r != 1) {
            steps->DrawScaled(onto, op, source, std::floor(x), std::floor(y), w * r, h * r, 0, 0, w, h);
            return PlacedRect(pass.width, pass.height, int32_t(std::floor(x)), int32_t(std::floor(y)),
                              int32_t(w * r) + 1, int32_t(h * r) + 1);
        }
        steps->Draw(onto, op, source, int32_t(x), int32_t(y), 0, 0, w, h);
        return PlacedRect(pass.width, pass.height, int32_t(x), int32_t(y), w, h);
    };

    const int32_t count = document->GetLayerCount();
    const int32_t active = document->GetActiveLayerIndex();
    const bool halftoneAsBits = !previewActive && !transformActive;
    for (int32_t i = 0; i < count; ++i) {
        CMangaLayer& layer = *document->GetLayerAt(i);
        const TMangaLayerProp& p = layer.prop;
        const int32_t px = p.ofsx + int32_t(std::floor(layer.GetMoveOffsetX() + 0.5));
        const int32_t py = p.ofsy + int32_t(std::floor(layer.GetMoveOffsetY() + 0.5));
        double lx, ly;
        pass.map.Map(px, py, &lx, &ly);
        TBltInfo32 layerOp = CClipGroupPass::LayerOp(layer);
        const TBltInfo32 maskOp = CClipGroupPass::MaskOp(layer);
        bool visible = p.visible;
        if (pass.emphasis) {
            // Only a raster layer has pixels to show here; a hidden vector layer has no cache.
            if (i != active)
                layerOp.opacity = uint8_t(layerOp.opacity / 12);
            else if (layer.IsRaster())
                visible = true;
        }
        const CClipGroupPass::ERole role = groups.Begin(*document, i, layer);
        const EOnto onto = CClipGroupPass::Onto(role);
        const TBltInfo32 op = groups.Op(role, layerOp, maskOp);
        const ELayerDepth depth = LayerDepth(layer, halftoneAsBits);
        if (visible && layer.IsRaster()) {
            TLayerSource source = LayerLevelSource(layer, depth, pass.level);
            if (previewActive && i == active) {
                source = TLayerSource();
                if (depth == ELayerDepth::k32)
                    source.grid32 = &previewTiles32;
                else if (depth == ELayerDepth::k8 || pass.level > 0)
                    source.grid8 = &previewTiles8;
                else
                    source.grid1 = &previewTiles1;
            }
            if (!source.IsEmpty()) groups.Drawn(role, draw(onto, source, op, std::floor(lx), std::floor(ly)));
        } else if (visible && layer.IsVector() && pass.drawVectors) {
            const CImage32& cache = layer.viewCache;
            steps->DrawImage(onto, op, &cache, pass.vectorX, pass.vectorY, 0, 0, cache.width, cache.height,
                             &layer.viewCacheSolids);
            groups.Drawn(role, NRECT(0, 0, pass.width, pass.height));
        }
        groups.End(i, count, role);

        if (i != active || !pass.showFloating || !layer.IsRaster()) continue;
        // The lifted pixels of an 8-bit layer are in its 8-bit float grids even when the layer
        // shows its halftone, so they are drawn from those (in grey levels) rather than not at all.
        const ELayerDepth floatDepth = LayerDepth(layer, false);
        if (moveActive) {
            const TLayerSource floating =
                MipLevelSource(floatMip32, floatMip8, floatMip1, floatDepth, pass.level);
            double fx, fy;
            pass.map.Map(std::floor(GetMoveDeltaX() + 0.5) + moveOriginX + p.ofsx,
                         std::floor(GetMoveDeltaY() + 0.5) + moveOriginY + p.ofsy, &fx, &fy);
            if (!floating.IsEmpty()) draw(EOnto::kTarget, floating, layerOp, std::trunc(fx), std::trunc(fy));
        }
        if (transformActive) {
            const TLayerSource floating =
                MipLevelSource(floatMip32, floatMip8, floatMip1, floatDepth, pass.level);
            const double cx =
                transformBounds.x + transformBounds.width * 0.5 + std::floor(transformOffsetX + 0.5);
            const double cy =
                transformBounds.y + transformBounds.height * 0.5 + std::floor(transformOffsetY + 0.5);
            double fx, fy;
            pass.map.Map(cx, cy, &fx, &fy);
            TQuadPaint paint;
            paint.color = p.color;
            paint.opacity = p.alpha;
            steps->DrawTransformed(floating, int32_t(fx), int32_t(fy), transformAngle, r * transformScaleX,
                                   r * transformScaleY, paint);
        }
    }
}

}  // namespace tavu
