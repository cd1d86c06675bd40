/*
 * Renders the document into a small navigator image, frames the part that the canvas shows and
 * turns drags on the picture into moves and zooms of the view. Layout fixes the sizes of the
 * picture and of the navigator image, then renders; Draw only copies that image and adds the
 * frame. Draw and NaviToCanvas share GetImageOrigin and the same scale factors, so that the frame
 * and the pointer agree. MouseDown records the anchor and runs the first MouseMove, and MouseUp
 * rounds the offset and refreshes the view's caches.
 */
#include "panels/layers/navi_view.h"

#include <algorithm>
#include <cmath>

#include "document/manga_engine.h"
#include "image/line_aa.h"
#include "image/opaque_colors.h"
#include "image/size_fit.h"
#include "input/manga_event.h"
#include "panels/layers/view_document.h"
#include "support/key_down.h"
#include "view/manga_view.h"
#include "view/render_document.h"

namespace tavu {

namespace {

constexpr int64_t kSmoothPixels = 102400;

CMangaView* ViewOf(CMangaEvent* controller) { return controller ? controller->view : nullptr; }

}  // namespace

void ScaleNavigatorImage(CImage32* picture, const CImage32& source, bool highQuality) {
    if (!picture || !picture->pixels || !source.pixels) return;
    // A picture of 320 by 320 is exactly 102400 pixels and is still averaged; 320 by 321 takes the
    // fast copy unless high quality is asked.
    if (int64_t(picture->width) * picture->height <= kSmoothPixels || highQuality)
        picture->ResampleFrom(source, 1, nullptr);
    else
        picture->StretchCopy(source);
}

void RenderNavigatorPicture(CMangaView* view, bool highQuality) {
    CMangaEngine* doc = DocumentOf(view);
    // A busy document keeps its change rectangle, so the changes stay recorded for a later render.
    if (!doc || doc->busy) return;
    RenderDocumentAtZoom(view, &doc->reducedImage, doc->reducedScale);
    ScaleNavigatorImage(&doc->naviImage, doc->reducedImage, highQuality);
    doc->dirtyRect.Clear();
}

void DrawWideLineAA32(CImage32* image, double x1, double y1, double x2, double y2, uint32_t colour,
                      uint8_t opacity) {
    const int32_t ax = int32_t(x1), ay = int32_t(y1), bx = int32_t(x2), by = int32_t(y2);
    DrawLineAA32(image, ax, ay, bx, by, colour, opacity);
    // The longer axis decides where the second line goes: from (0, 0) to (10, 3) it lies one pixel
    // lower, while a steep or exactly diagonal line gets it one pixel to the right.
    if (std::fabs(x1 - x2) > std::fabs(y1 - y2))
        DrawLineAA32(image, ax, ay + 1, bx, by + 1, colour, opacity);
    else
        DrawLineAA32(image, ax + 1, ay, bx + 1, by, colour, opacity);
}

CMangaNaviView::CMangaNaviView() = default;
CMangaNaviView::~CMangaNaviView() = default;

void CMangaNaviView::GetImageOrigin(CMangaView* view, int32_t* ox, int32_t* oy) const {
    CMangaEngine* doc = DocumentOf(view);
    *ox = doc ? picture.width / 2 - doc->naviImage.width / 2 : 0;
    *oy = doc ? picture.height / 2 - doc->naviImage.height / 2 : 0;
}

// Undoes the scaling of Draw: with a document 1000 wide shown 200 wide at ox 10, x 60 gives (60 -
// 10) / 0.2 = 250. Nothing is clamped, so a point on the grey margin yields a canvas point outside
// the document.
void CMangaNaviView::NaviToCanvas(CMangaView* view, int32_t x, int32_t y, double* cx, double* cy) const {
    *cx = *cy = 0;
    CMangaEngine* doc = DocumentOf(view);
    if (!doc || doc->naviImage.width <= 0 || doc->naviImage.height <= 0) return;
    int32_t ox = 0, oy = 0;
    GetImageOrigin(view, &ox, &oy);
    const double sx = double(doc->naviImage.width) / doc->width;
    const double sy = double(doc->naviImage.height) / doc->height;
    *cx = (x - ox) / sx;
    *cy = (y - oy) / sy;
}

void CMangaNaviView::Layout(CMangaView* view, int32_t width, int32_t height, bool highQuality) {
    if (view) height -= top;
    // The picture is sized first because the fit below is taken from its width and height.
    picture.Resize(std::max(1, width), std::max(1, height));
    CMangaEngine* doc = DocumentOf(view);
    if (!doc || doc->busy) return;
    NRECT fit{0, 0, 0, 0};
    FitSizeKeepAspect(picture.width, picture.height, doc->width, doc->height, &fit);
    doc->SetNavigatorSize(std::max(1, fit.width), std::max(1, fit.height));
    RenderNavigatorPicture(view, highQuality);
}

void CMangaNaviView::Draw(platform::HWND window, CMangaView* view) {
    picture.Fill(kGrey);
    CMangaEngine* doc = DocumentOf(view);
    if (!doc) {
        if (window) picture.DrawToWindowAt(window, 0, 0);
        return;
    }
    if (doc->busy || !view->info || doc->width <= 0 || doc->height <= 0) return;
    int32_t ox = 0, oy = 0;
    GetImageOrigin(view, &ox, &oy);
    picture.CopyFrom(ox, oy, doc->naviImage);
    const double zoom = view->info->zoom;
    const double vw = view->GetWidth(), vh = view->GetHeight();
    double cx = 0, cy = 0;
    view->WindowToCanvas(vw * 0.5, vh * 0.5, &cx, &cy);
    const double sx = double(doc->naviImage.width) / doc->width;
    const double sy = double(doc->naviImage.height) / doc->height;
    const double angle = view->info->angle;
    if (angle == 0) {
        // With vw 800 and zoom 2 the window shows 400 canvas pixels; for cx 500 and sx 0.2 the
        // frame starts at (500 - 200) * 0.2 = 60 and is 80 wide.
        const int32_t rx = int32_t((cx - vw * 0.5 / zoom) * sx), ry = int32_t((cy - vh * 0.5 / zoom) * sy);
        const int32_t rw = int32_t(vw / zoom * sx), rh = int32_t(vh / zoom * sy);
        picture.DrawRectOutline(ox + rx, oy + ry, rw, rh, kRed, 255);
        picture.DrawRectOutline(ox + rx + 1, oy + ry + 1, rw - 2, rh - 2, kRed, 255);
        picture.DrawRectOutline(ox + rx + 2, oy + ry + 2, rw - 4, rh - 4, kWhite, 96);
    } else {
        const double a = vw / zoom * 0.5, b = vh / zoom * 0.5;
        const double corners[4][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
        const double c = std::cos(angle), s = std::sin(angle);
        // The white pass is drawn first, one pixel right and down, so that the red frame of the
        // second pass lies on top of it.
        for (int pass = 0; pass < 2; ++pass) {
            for (int j = 0; j < 4; ++j) {
                double p[2][2];
                for (int e = 0; e < 2; ++e) {
                    const double* k = corners[(j + e) % 4];
                    // The corner is turned about the view's centre in canvas units before sx and
                    // sy apply, since the two factors can differ slightly.
                    p[e][0] = (cx + k[0] * c - k[1] * s) * sx + ox + (pass == 0 ? 1 : 0);
                    p[e][1] = (cy + k[0] * s + k[1] * c) * sy + oy + (pass == 0 ? 1 : 0);
                }
                DrawWideLineAA32(&picture, p[0][0], p[0][1], p[1][0], p[1][1], pass == 0 ? kWhite : kRed, 255);
            }
        }
    }
    if (window) picture.DrawToWindowAt(window, 0, top);
}

void CMangaNaviView::MouseDown(platform::HWND window, platform::HWND canvas, CMangaEvent* controller, int32_t x,
                               int32_t y, int32_t mode) {
    dragging = true;
    CMangaView* view = ViewOf(controller);
    if (!DocumentOf(view) || !view->info) return;
    double cx = 0, cy = 0;
    view->GetCenterCanvasPoint(&cx, &cy);
    anchorX = int32_t(cx);
    anchorY = int32_t(cy);
    lastY = y;
    // A press acts as a first move: mode 0 centres the view at once, while mode 1 gets 0 steps
    // because lastY was just set to y.
    MouseMove(window, canvas, controller, x, y, mode);
}

void CMangaNaviView::MouseMove(platform::HWND window, platform::HWND canvas, CMangaEvent* controller, int32_t x,
                               int32_t y, int32_t mode) {
    CMangaView* view = ViewOf(controller);
    if (!dragging || !DocumentOf(view) || !view->info) return;
    if (mode == 0) {
        double px = 0, py = 0;
        // MouseDown passes y on unchanged, so the top strip is taken off here, once.
        NaviToCanvas(view, x, y - top, &px, &py);
        controller->CenterViewOn(canvas, int32_t(px), int32_t(py), !IsKeyDown(32));
    } else if (mode == 1) {
        // A long jump between two moves would make the factor 0 or negative: it is kept within
        // a tenth and twice the zoom, and the view clamps the result to its zoom steps.
        const int32_t steps = std::clamp(lastY - y, -100, 90);
        controller->ZoomViewAndCenter(canvas, anchorX, anchorY, steps);
        lastY = y;
    } else {
        return;
    }
    view->UpdateScrollPositions();
    Draw(window, view);
}

void CMangaNaviView::MouseUp(platform::HWND, platform::HWND canvas, CMangaEvent* controller) {
    dragging = false;
    CMangaView* view = ViewOf(controller);
    if (!DocumentOf(view) || !view->info) return;
    // The offset is rounded before the caches are refreshed, so that they and the final redraw use
    // the settled position.
    view->info->RoundOffset();
    view->RefreshViewCaches(true, 0, -1);
    if (canvas) view->Redraw(canvas, true, false, true);
}

}  // namespace tavu
