// Recomposing and presenting one canvas rectangle: the road of every brush segment, undo and redo.
// Vector-priority display runs the full redraw's one layer pass inside the rectangle only, on the
// buffers the last full redraw left, and blits only that part of the window; bitmap-priority
// display hands over to its own compositor.
#include <cmath>

#include "document/manga_engine.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/clip_group_pass.h"
#include "view/compose_steps.h"
#include "view/layer_pass.h"
#include "view/manga_view.h"
#include "view/view_overlays.h"

namespace tavu {

void CMangaView::RedrawCanvasRect(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!document) return;
    if (IsBitmapPriority()) {
        ComposeAndPresent(window, x, y, w, h, false, false, false);
        return;
    }
    if (!extentValid) return;
    NRECT windowRect;
    CImageView* picture = ComposeRectAtZoom(x, y, w, h, &windowRect);
    if (!picture) return;
    picture->DrawRectToWindow(window, originX + windowRect.x, originY + windowRect.y, windowRect.x, windowRect.y,
                              windowRect.width, windowRect.height);
}

CImageView* CMangaView::ComposeRectAtZoom(int32_t x, int32_t y, int32_t w, int32_t h, NRECT* windowRect) {
    if (w <= 0 || h <= 0) return nullptr;
    const CMangaSystem& settings = Settings();
    const int32_t vx = int32_t(info->offsetX), vy = int32_t(info->offsetY);
    const double z = info->zoom;
    double fx, fy;
    info->CanvasToBufferAt(vx, vy, x, y, &fx, &fy);
    const int32_t bx = int32_t(std::floor(fx)), by = int32_t(std::floor(fy));
    const double bw = w * z, bh = h * z;
    const NRECT rect(bx, by, int32_t(bw), int32_t(bh));
    info->CanvasToBufferAt(vx, vy, 0, 0, &fx, &fy);
    CComposeSteps steps;
    AddDocumentBackground(&steps, rect, int32_t(std::floor(fx)), int32_t(std::floor(fy)));

    // The one layer pass of the full redraw, run inside the rectangle only, so that both agree to
    // the pixel.
    AddLayerSteps(&steps, CompositeLayerPass(vx, vy));
    const NRECT clipped =
        PlacedRect(composite->width, composite->height, rect.x, rect.y, rect.width, rect.height);
    if (!transformActive) AddSelectionTint(&steps, vx, vy, clipped);
    AddOverlayImages(&steps, vx, vy, clipped);
    steps.Run(composite.get(), clipGroup.get(), clipped);

    info->CanvasToOffsetSpaceAt(vx, vy, x, y, &fx, &fy);
    const int32_t sx = int32_t(std::floor(fx)), sy = int32_t(std::floor(fy));
    const CMangaAlign* align = Align();
    if (align && align->GetSnapMode() == 6) screen->FillRect(sx, sy, rect.width, rect.height, kBackgroundGrey);
    DrawGrid(composite.get(), rect, false);
    DrawSnapOverlay(composite.get(), rect, false);
    screen->CopyRectFrom(sx, sy, *composite, rect.x, rect.y, rect.width, rect.height);
    DrawCurveGuide(screen.get(), NRECT(sx, sy, rect.width, rect.height), false);

    CImageView* picture = screen.get();
    *windowRect = NRECT(sx, sy, rect.width, rect.height);
    if (info->IsTransformed()) {
        double cx, cy;
        CanvasToWindow(x + w / 2, y + h / 2, &cx, &cy);
        const int32_t k = int32_t(std::sqrt(bw * bw + bh * bh) * 0.5);
        *windowRect = NRECT(int32_t(cx - k), int32_t(cy - k), 2 * k, 2 * k);
        const double factors[2] = {info->scaleX, info->scaleY};
        const bool smooth = settings.rotAA && IsObliqueAngle(info->angle);
        rotatedScreen->DrawRotatedRect(*screen, info->angle, 1.0, smooth, factors, windowRect->x, windowRect->y,
                                       windowRect->width, windowRect->height, int32_t(screen->width * 0.5),
                                       int32_t(screen->height * 0.5));
        picture = rotatedScreen.get();
    }
    if (settings.rulerShow) {
        picture->CopyFrom(0, 0, *hRuler);
        picture->CopyFrom(0, 0, *vRuler);
    }
    return picture;
}

}  // namespace tavu
