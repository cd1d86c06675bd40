// Commands that change what the view shows (zoom, centre, rotation, mirror) and redraw. Each keeps
// a canvas point fixed on the screen: the one under the view centre, or the one under the mouse.
#include <algorithm>

#include "document/manga_engine.h"
#include "support/manga_system.h"
#include "view/manga_view.h"

namespace tavu {

// Clamping matters when the canvas has been scrolled away from the view centre: a centre at x =
// -40 becomes 0, so the zoom commands hold on to the nearest canvas edge instead of a point
// outside the canvas.
void CMangaView::ClampedCenterPoint(double* cx, double* cy) const {
    GetCenterCanvasPoint(cx, cy);
    *cx = std::clamp(*cx, 0.0, double(CanvasWidth()));
    *cy = std::clamp(*cy, 0.0, double(CanvasHeight()));
}

// The caller must have set the new zoom or scale already, because CenterOn computes the offset
// from info->zoom. The caches are refreshed after the offset is final and before Redraw uses them.
void CMangaView::CenterOnAndRedraw(platform::HWND window, double cx, double cy, bool complete) {
    CenterOn(cx, cy);
    RefreshViewCaches(complete, false, -1);
    Redraw(window, complete, false, false);
}

void CMangaView::PlacePointAndRedraw(platform::HWND window, double cx, double cy, int32_t wx, int32_t wy) {
    PlaceCanvasPointAt(cx, cy, wx, wy);
    RefreshViewCaches(true, false, -1);
    Redraw(window, true, false, false);
}

void CMangaView::ZoomInAtCenter(platform::HWND window) {
    double cx, cy;
    // The centre has to be read before the zoom changes, since the conversion uses the current
    // zoom and offset. Read afterwards, it would name a different canvas point and the picture
    // would drift.
    ClampedCenterPoint(&cx, &cy);
    info->ZoomIn();
    CenterOnAndRedraw(window, cx, cy, true);
}

void CMangaView::ZoomOutAtCenter(platform::HWND window) {
    double cx, cy;
    ClampedCenterPoint(&cx, &cy);
    info->ZoomOut();
    CenterOnAndRedraw(window, cx, cy, true);
}

void CMangaView::SetZoomAtCenter(platform::HWND window, double zoom) {
    double cx, cy;
    ClampedCenterPoint(&cx, &cy);
    info->SetZoomClamped(zoom);
    CenterOnAndRedraw(window, cx, cy, true);
}

// With the zoomCenter setting on, the mouse position is ignored and the step is handed to the
// centre commands.
void CMangaView::ZoomAtPoint(platform::HWND window, int32_t wx, int32_t wy, bool in) {
    if (Settings().zoomCenter) {
        if (in)
            ZoomInAtCenter(window);
        else
            ZoomOutAtCenter(window);
        return;
    }
    double cx, cy;
    WindowToCanvas(wx, wy, &cx, &cy);
    // A mouse point beside the canvas is replaced by the nearest edge point, and
    // PlaceCanvasPointAt then moves that edge under the mouse.
    cx = std::clamp(cx, 0.0, double(CanvasWidth()));
    cy = std::clamp(cy, 0.0, double(CanvasHeight()));
    if (in)
        info->ZoomIn();
    else
        info->ZoomOut();
    PlacePointAndRedraw(window, cx, cy, wx, wy);
}

void CMangaView::ZoomInAtPoint(platform::HWND window, int32_t wx, int32_t wy) { ZoomAtPoint(window, wx, wy, true); }

void CMangaView::ZoomOutAtPoint(platform::HWND window, int32_t wx, int32_t wy) {
    ZoomAtPoint(window, wx, wy, false);
}

// Outside bitmap priority the centre is saved and restored around the turn. In bitmap priority the
// offset runs from the canvas centre and is applied before the turn, so a new angle leaves the
// centre point where it was.
void CMangaView::SetRotation(platform::HWND window, double angle, int32_t complete, bool full) {
    angle = NormalizeTurn(angle);
    const double old = info->angle;
    const bool vector = !IsBitmapPriority();
    double cx = 0, cy = 0;
    if (vector) GetCenterCanvasPoint(&cx, &cy);
    info->SetRotation(angle);
    if (vector) {
        // Buffers are resized when the old or new angle is exactly 0. This comes before CenterOn,
        // which reads the size of screen.
        if (angle == 0 || old == 0) ResizeBuffers(width, height);
        CenterOn(cx, cy);
    }
    // Between two nonzero angles the caches are not refreshed, and unless full is set Present
    // alone updates the window. This is the only path that uses complete.
    if (old != 0 && angle != 0) {
        if (!full) {
            Present(window, complete != 0);
            return;
        }
    } else if (vector) {
        RefreshViewCaches(true, false, -1);
    }
    Redraw(window, true, false, false);
}

void CMangaView::RotateBy(platform::HWND window, double delta, int32_t complete) {
    SetRotation(window, info->angle + delta, complete, false);
}

// Clears the mirror along with the angle. The centre is read first, while the conversion still
// uses the old values.
void CMangaView::ResetRotation(platform::HWND window) {
    double cx, cy;
    GetCenterCanvasPoint(&cx, &cy);
    ResetLastDrawOffset();
    info->SetRotation(0);
    info->scaleX = 1.0;
    if (IsBitmapPriority()) {
        Redraw(window, true, false, false);
        return;
    }
    SetViewSize(width, height);
    CenterOnAndRedraw(window, cx, cy, true);
}

// Negating scaleX mirrors about the middle of the picture, so the centre point stays put and a
// second call restores the first state.
void CMangaView::FlipHorizontal(platform::HWND window) {
    double cx, cy;
    GetCenterCanvasPoint(&cx, &cy);
    ResetLastDrawOffset();
    info->scaleX = -info->scaleX;
    if (IsBitmapPriority()) {
        Redraw(window, true, false, false);
        return;
    }
    SetViewSize(width, height);
    CenterOnAndRedraw(window, cx, cy, true);
}

}  // namespace tavu
