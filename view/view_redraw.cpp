// The vector-priority redraw: the visible document composed at the exact zoom into composite
// (layers read from the mip level nearest above the zoom and scaled by what remains, vector
// layers blitted from their caches), copied into screen (or into the margin picture of a scroll
// gesture) with the grid, guides and editing marks, and presented turned when the view is.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/manga_engine.h"
#include "image/mip_level.h"
#include "image/mip_level1.h"
#include "image/tile_blit.h"
#include "image/tile_stretch.h"
#include "support/manga_system.h"
#include "view/compose_steps.h"
#include "view/layer_pass.h"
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
        const NRECT whole(0, 0, composite->width, composite->height);
        CComposeSteps steps;
        AddDocumentBackground(&steps, whole, ox, oy);
        info->CanvasToOffsetSpaceAt(vx, vy, 0, 0, &fx, &fy);
        const int32_t tx = int32_t(std::floor(fx)), ty = int32_t(std::floor(fy));

        TLayerPass pass = CompositeLayerPass(vx, vy);
        pass.drawVectors = complete;
        pass.emphasis = settings.activeEmphasis && (scrolling || !complete);
        std::vector<int32_t> savedFlags;
        if (pass.emphasis) {
            SaveLayerClipFlags(&savedFlags);
            ClearLayerClipFlags();
        }
        AddLayerSteps(&steps, pass);
        if (pass.emphasis) RestoreLayerClipFlags(savedFlags);
        if (!transformActive) AddSelectionTint(&steps, vx, vy, whole);
        AddOverlayImages(&steps, vx, vy, whole);
        // The grid over each piece while it is in the cache.
        steps.Overlay([this, scrolling](CImage32* picture, const NRECT& clip) { DrawGrid(picture, clip, scrolling); });
        steps.Run(composite.get(), clipGroup.get());

        DrawSnapOverlay(composite.get(), whole, scrolling);
        // Only the grey around the document: the copy of composite covers the rest.
        CopyAmidFill(*target, kBackgroundGrey, *composite, tx, ty, ox, oy, dw, dh);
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

TLayerPass CMangaView::CompositeLayerPass(int32_t vx, int32_t vy) const {
    TLayerPass pass;
    pass.width = composite->width;
    pass.height = composite->height;
    pass.map.info = info.get();
    pass.map.vx = vx;
    pass.map.vy = vy;
    double levelScale = 1;
    pass.level = SelectMipLevel(info->zoom, &levelScale, &pass.residual);
    return pass;
}

void CMangaView::AddDocumentBackground(CComposeSteps* steps, const NRECT& rect, int32_t originX,
                                       int32_t originY) const {
    if (Settings().checkerBG)
        steps->FillChecker(rect, 0xFFF8F8F8u, 0xFFE8E8E8u, 16, originX, originY);
    else
        steps->Fill(rect, 0xFFFFFFFFu);
}

void CMangaView::AddSelectionTint(CComposeSteps* steps, int32_t vx, int32_t vy, const NRECT& rect) {
    double levelScaleZ = 1, residual = 1;
    TBltInfo32 tint;
    if (CImageTile8* mask = SelectionTint(SelectMipLevel(info->zoom, &levelScaleZ, &residual), &tint))
        AddCompositeRect(steps, TLayerSource{nullptr, mask, nullptr}, tint, vx, vy, 0, 0, rect);
}

void CMangaView::AddOverlayImages(CComposeSteps* steps, int32_t vx, int32_t vy, const NRECT& rect) {
    double levelScaleZ = 1, residual = 1;
    const int32_t level = SelectMipLevel(info->zoom, &levelScaleZ, &residual);
    TBltInfo32 op;
    op.mode = 25;
    for (int32_t k = 0; k < document->GetOverlayCount(); ++k) {
        COverlayImage* overlay = document->GetOverlay(k);
        if (CImageTile32* grid = OverlayLevel(overlay, level))
            AddCompositeRect(steps, TLayerSource{grid, nullptr, nullptr}, op, vx, vy, overlay->x, overlay->y,
                             rect);
    }
}

void CMangaView::AddCompositeRect(CComposeSteps* steps, const TLayerSource& source, const TBltInfo32& op,
                                  int32_t vx, int32_t vy, int32_t canvasX, int32_t canvasY,
                                  const NRECT& rect) {
    // The source lies at canvas (canvasX, canvasY) at the scale of the zoom's mip level; only the
    // part under `rect` of composite is drawn, scaled by what remains of the zoom.
    if (source.IsEmpty() || rect.width <= 0 || rect.height <= 0) return;
    const double z = info->zoom;
    double ls = 1, residual = 1;
    SelectMipLevel(z, &ls, &residual);
    double bx0, by0;
    info->CanvasToBufferAt(vx, vy, canvasX, canvasY, &bx0, &by0);
    // Canvas rectangle under `rect`, relative to the source's origin, in level pixels.
    const double sx = (rect.x - bx0) / z * ls, sy = (rect.y - by0) / z * ls;
    const double sw = rect.width / z * ls, sh = rect.height / z * ls;
    if (residual != 1)
        steps->DrawScaled(CComposeSteps::EOnto::kTarget, op, source, rect.x, rect.y, rect.width, rect.height,
                          sx, sy, sw, sh);
    else
        steps->Draw(CComposeSteps::EOnto::kTarget, op, source, rect.x, rect.y, int32_t(std::floor(sx)),
                    int32_t(std::floor(sy)), rect.width, rect.height);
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
