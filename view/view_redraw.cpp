// The vector-priority redraw: the visible document composed at the exact zoom into composite
// (layers read from the mip level nearest above the zoom and scaled by what remains, vector
// layers blitted from their caches), copied into screen (or into the margin picture of a scroll
// gesture) with the grid, guides and editing marks, and presented turned when the view is.
#include <cmath>
#include <cstdlib>

#include "document/manga_engine.h"
#include "image/mip_level1.h"
#include "image/tile_blit.h"
#include "image/tile_stretch.h"
#include "support/manga_system.h"
#include "view/clip_group_pass.h"
#include "view/layer_source.h"
#include "view/manga_view.h"
#include "view/transformed_tiles.h"
#include "view/view_overlays.h"

namespace tavu {

void CMangaView::Redraw(platform::HWND window, bool complete, bool scrolling, bool force) {
    if (!document) return;
    if (document->busy) {
        PresentWithoutComposite(window);
        return;
    }
    if (IsBitmapPriority()) {
        ComposeAndPresentAll(window, scrolling, force, false);
        return;
    }
    const CMangaSystem& settings = Settings();
    CImage32* target = screen.get();
    int32_t m = 0;
    bool fullScroll = false;
    if (scrolling && settings.marginScroll) {
        const int32_t dx = int32_t(lastDrawOffsetX - info->offsetX);
        const int32_t dy = int32_t(lastDrawOffsetY - info->offsetY);
        if (std::abs(dx) < kMargin && std::abs(dy) < kMargin && !force) {
            PresentScrolled(window);
            return;
        }
        RefreshViewCaches(true, true, -1);
        target = marginScreen.get();
        m = kMargin;
        lastDrawOffsetX = int32_t(info->offsetX);
        lastDrawOffsetY = int32_t(info->offsetY);
        fullScroll = true;
    }
    if (!settings.marginScroll) RefreshViewCaches(true, scrolling, -1);

    const int32_t vx = int32_t(info->offsetX) + m, vy = int32_t(info->offsetY) + m;
    const double z = info->zoom;
    const int32_t dw = int32_t(std::ceil(z * CanvasWidth())), dh = int32_t(std::ceil(z * CanvasHeight()));
    if (extentValid) {
        double fx, fy;
        info->CanvasToBufferAt(vx, vy, 0, 0, &fx, &fy);
        const int32_t ox = int32_t(std::floor(fx)), oy = int32_t(std::floor(fy));
        FillDocumentBackground(*composite, settings, NRECT(0, 0, composite->width, composite->height), ox, oy);
        info->CanvasToOffsetSpaceAt(vx, vy, 0, 0, &fx, &fy);
        const int32_t tx = int32_t(std::floor(fx)), ty = int32_t(std::floor(fy));
        // Only the grey around the document: the copy of composite below covers the rest.
        FillAroundCopy(*target, kBackgroundGrey, composite->width, composite->height, tx, ty, ox, oy, dw, dh);

        const bool emphasis = settings.activeEmphasis && (scrolling || !complete);
        std::vector<int32_t> savedFlags;
        if (emphasis) {
            SaveLayerClipFlags(&savedFlags);
            ClearLayerClipFlags();
        }
        ComposeLayersAtZoom(vx, vy, complete, emphasis);
        if (emphasis) RestoreLayerClipFlags(savedFlags);
        const NRECT whole(0, 0, composite->width, composite->height);
        if (!transformActive) DrawSelectionTint(vx, vy, whole);
        DrawOverlayImages(vx, vy, whole);

        DrawGrid(composite.get(), whole, scrolling);
        DrawSnapOverlay(composite.get(), whole, scrolling);
        target->CopyRectFrom(tx, ty, *composite, ox, oy, dw, dh);
        DrawCurveGuide(target, NRECT(0, 0, target->width, target->height), scrolling);
        if (complete) DrawEditingMarks();
        if (transformActive) DrawTransformFrame();
    } else {
        target->Fill(kBackgroundGrey);
    }
    if (fullScroll)
        PresentScrolled(window);
    else
        Present(window, complete);
}

void CMangaView::ComposeLayersAtZoom(int32_t vx, int32_t vy, bool complete, bool emphasis) {
    CClipGroupPass pass(composite.get(), clipGroup.get(), NRECT(0, 0, composite->width, composite->height));
    const double z = info->zoom;
    double levelScaleZ = 1, residual = 1;
    const int32_t level = SelectMipLevel(z, &levelScaleZ, &residual);
    const int32_t count = document->GetLayerCount();
    const int32_t active = document->GetActiveLayerIndex();
    const bool halftoneAsBits = !previewActive && !transformActive;

    // Draws a source at (x, y) of the picture, scaled by what the level leaves of the zoom.
    auto draw = [&](const TLayerSource& source, const TBltInfo32& op, CImage32* onto, double x, double y) {
        if (source.IsEmpty()) return NRECT();
        const int32_t w = source.Width(), h = source.Height();
        if (residual != 1) {
            source.DrawScaled(op, onto, std::floor(x), std::floor(y), w * residual, h * residual, 0, 0, w, h);
            return PlacedRect(*onto, int32_t(std::floor(x)), int32_t(std::floor(y)), int32_t(w * residual) + 1,
                              int32_t(h * residual) + 1);
        }
        source.Draw(op, onto, int32_t(x), int32_t(y));
        return PlacedRect(*onto, int32_t(x), int32_t(y), w, h);
    };

    for (int32_t i = 0; i < count; ++i) {
        CMangaLayer& layer = *document->GetLayerAt(i);
        const TMangaLayerProp& p = layer.prop;
        const int32_t px = p.ofsx + int32_t(std::floor(layer.GetMoveOffsetX() + 0.5));
        const int32_t py = p.ofsy + int32_t(std::floor(layer.GetMoveOffsetY() + 0.5));
        double lx, ly;
        info->CanvasToBufferAt(vx, vy, px, py, &lx, &ly);
        lx = std::floor(lx);
        ly = std::floor(ly);
        TBltInfo32 layerOp = CClipGroupPass::LayerOp(layer);
        const TBltInfo32 maskOp = CClipGroupPass::MaskOp(layer);
        bool visible = p.visible;
        if (emphasis) {
            if (i != active)
                layerOp.opacity = uint8_t(layerOp.opacity / 12);
            else if (!layer.IsVector())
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
            pass.Drawn(role, draw(source, op, onto, lx, ly));
        } else if (visible && layer.IsVector() && complete) {
            onto->BltImage(op, 0, 0, layer.viewCache);
            pass.Drawn(role, NRECT(0, 0, onto->width, onto->height));
        }
        pass.End(i, count, role);

        if (i != active || !layer.IsRaster()) continue;
        // The lifted pixels of an 8-bit layer are in its 8-bit float grids even when the layer
        // shows its halftone, so they are drawn from those (in grey levels) rather than not at all.
        const ELayerDepth floatDepth = LayerDepth(layer, false);
        if (moveActive) {
            const TLayerSource floating = MipLevelSource(floatMip32, floatMip8, floatMip1, floatDepth, level);
            double fx, fy;
            info->CanvasToBufferAt(vx, vy, std::floor(GetMoveDeltaX() + 0.5) + moveOriginX + p.ofsx,
                                   std::floor(GetMoveDeltaY() + 0.5) + moveOriginY + p.ofsy, &fx, &fy);
            draw(floating, layerOp, composite.get(), std::trunc(fx), std::trunc(fy));
        }
        if (transformActive) {
            const TLayerSource floating = MipLevelSource(floatMip32, floatMip8, floatMip1, floatDepth, level);
            const double cx = transformBounds.x + transformBounds.width * 0.5 + std::floor(transformOffsetX + 0.5);
            const double cy = transformBounds.y + transformBounds.height * 0.5 + std::floor(transformOffsetY + 0.5);
            double fx, fy;
            info->CanvasToBufferAt(vx, vy, cx, cy, &fx, &fy);
            TQuadPaint paint;
            paint.color = p.color;
            paint.opacity = p.alpha;
            DrawTransformedSource(floating, composite.get(), int32_t(fx), int32_t(fy), transformAngle,
                                  residual * transformScaleX, residual * transformScaleY, paint);
        }
    }
}

void CMangaView::DrawSelectionTint(int32_t vx, int32_t vy, const NRECT& rect) {
    const CMangaSystem& settings = Settings();
    CMangaSelect* select = document->GetActiveSelect();
    const bool quick = settings.quickMask != 0;
    if (!select || !select->mask.HasTiles()) return;
    if (!quick && settings.selectDisplayMode != 2 && settings.selectDisplayMode != 3) return;
    double levelScaleZ = 1, residual = 1;
    const int32_t level = SelectMipLevel(info->zoom, &levelScaleZ, &residual);
    CImageTile8* mask = level == 0 ? &select->mask : level > 0 && level <= 7 ? select->mipmap.levels[level] : nullptr;
    if (!mask) return;
    TBltInfo32 tint;
    tint.mode = quick ? 4 : 18;
    tint.color = quick ? settings.quickMaskColor : settings.selectColorValue;
    tint.opacity = quick ? settings.quickMaskAlpha : settings.selectColorAlpha;
    DrawCompositeRect(TLayerSource{nullptr, mask, nullptr}, tint, vx, vy, 0, 0, rect);
}

void CMangaView::DrawOverlayImages(int32_t vx, int32_t vy, const NRECT& rect) {
    double levelScaleZ = 1, residual = 1;
    const int32_t level = SelectMipLevel(info->zoom, &levelScaleZ, &residual);
    TBltInfo32 op;
    op.mode = 25;
    for (int32_t k = 0; k < document->GetOverlayCount(); ++k) {
        COverlayImage* overlay = document->GetOverlay(k);
        CImageTile32* grid =
            level == 0 ? &overlay->tiles : level > 0 && level <= 7 ? overlay->mipmap.levels[level] : nullptr;
        if (grid) DrawCompositeRect(TLayerSource{grid, nullptr, nullptr}, op, vx, vy, overlay->x, overlay->y, rect);
    }
}

bool CMangaView::DrawCompositeRect(const TLayerSource& source, const TBltInfo32& op, int32_t vx, int32_t vy,
                                   int32_t canvasX, int32_t canvasY, const NRECT& rect) {
    // The source lies at canvas (canvasX, canvasY) at the scale of the zoom's mip level; only the
    // part under `rect` of composite is drawn, scaled by what remains of the zoom.
    if (source.IsEmpty() || rect.width <= 0 || rect.height <= 0) return false;
    const double z = info->zoom;
    double ls = 1, residual = 1;
    SelectMipLevel(z, &ls, &residual);
    double bx0, by0;
    info->CanvasToBufferAt(vx, vy, canvasX, canvasY, &bx0, &by0);
    // Canvas rectangle under `rect`, relative to the source's origin, in level pixels.
    const double sx = (rect.x - bx0) / z * ls, sy = (rect.y - by0) / z * ls;
    const double sw = rect.width / z * ls, sh = rect.height / z * ls;
    if (residual != 1)
        return source.DrawScaled(op, composite.get(), rect.x, rect.y, rect.width, rect.height, sx, sy, sw, sh);
    return source.DrawRect(op, composite.get(), rect.x, rect.y, int32_t(std::floor(sx)), int32_t(std::floor(sy)),
                           rect.width, rect.height);
}

void CMangaView::DrawEditingMarks() {
    CMangaLayer* layer = document->GetActiveLayer();
    if (!layer) return;
    if (drawOutlines) DrawSelectedObjectMarks(layer);
    if (layer->IsVector() && layer->objects.Count() > 0) {
        const CMangaVector* current = layer->objects.GetCurrent();
        if (current) DrawGradientHandles(current);
    }
}

}  // namespace tavu
