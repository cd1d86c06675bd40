// Window points to canvas points and back, with the turn and the mirror, and placing a canvas
// point at the centre or under a window point.
#include <cmath>

#include "view/manga_view.h"

namespace tavu {

namespace {
// R(phi) applied to (u, v).
void Turn(double phi, double u, double v, double* x, double* y) {
    // phi is in radians: (1, 0) turned by pi/2 gives about (0, 1).
    const double c = std::cos(phi), s = std::sin(phi);
    *x = u * c - v * s;
    *y = u * s + v * c;
}
}  // namespace

void CMangaView::GetCenterCanvasPoint(double* cx, double* cy) const {
    WindowToCanvas(width * 0.5, height * 0.5, cx, cy);
}

// Replaces the offset, whose meaning depends on the mode. In bitmap priority it runs from the
// picture's centre to the canvas centre: canvas width 1000, cx 400 and zoom 2 give (500 - 400) * 2
// = 200. Otherwise it is the position of the canvas origin in screen: with a screen 800 wide, 400
// - 800 = -400.
void CMangaView::CenterOn(double cx, double cy) {
    const double z = info->zoom;
    if (IsBitmapPriority())
        info->SetOffsetRaw((CanvasWidth() * 0.5 - cx) * z, (CanvasHeight() * 0.5 - cy) * z);
    else
        info->SetOffsetRaw(screen->width * 0.5 - cx * z, screen->height * 0.5 - cy * z);
}

void CMangaView::CenterDocument() { CenterOn(CanvasWidth() * 0.5, CanvasHeight() * 0.5); }

// Works in three steps: centre the document, shift it so that the wanted point is at the centre,
// then add the distance from the centre to the window point. The earlier offset has no effect on
// the result.
void CMangaView::PlaceCanvasPointAt(double cx, double cy, int32_t wx, int32_t wy) {
    const double z = info->zoom;
    CenterDocument();
    info->AddOffset((CanvasWidth() * 0.5 - cx) * z, (CanvasHeight() * 0.5 - cy) * z);
    double x = wx;
    // Reflecting x negates its distance from the centre. The distance is then turned by the angle,
    // as in WindowToCanvas, because offsets are stored unturned.
    if (info->IsMirrored()) x = width - x;
    double ex = 0, ey = 0;
    Turn(info->angle, x - width * 0.5, wy - height * 0.5, &ex, &ey);
    info->AddOffset(ex, ey);
}

void CMangaView::CanvasToWindow(double cx, double cy, double* wx, double* wy) const {
    if (!info->IsTransformed()) {
        info->CanvasToView(cx, cy, wx, wy);
        return;
    }
    // Zoom and offset come first, then the turn by -angle about the centre, then the mirror.
    // WindowToCanvas undoes these in reverse, so a change to one needs the matching change in the
    // other.
    const double z = info->zoom;
    double px, py, qx, qy;
    double hw, hh;
    if (IsBitmapPriority()) {
        px = (cx - CanvasWidth() * 0.5) * z + info->offsetX;
        py = (cy - CanvasHeight() * 0.5) * z + info->offsetY;
        hw = screen->width * 0.5;
        hh = screen->height * 0.5;
    } else {
        px = cx * z + info->offsetX - screen->width * 0.5;
        py = cy * z + info->offsetY - screen->height * 0.5;
        // The turn takes place about the centre of screen, but the result is placed about the
        // centre of rotatedScreen, which has its own size.
        hw = rotatedScreen->width * 0.5;
        hh = rotatedScreen->height * 0.5;
    }
    Turn(-info->angle, px, py, &qx, &qy);
    *wx = hw + qx * info->scaleX;
    *wy = hh + qy * info->scaleY;
}

void CMangaView::WindowToCanvas(double wx, double wy, double* cx, double* cy) const {
    if (!info->IsTransformed()) {
        info->ViewToCanvas(wx, wy, cx, cy);
        return;
    }
    const bool bitmap = IsBitmapPriority();
    const CImage32& c = bitmap ? *screen : *rotatedScreen;
    double rx, ry;
    // Multiplying by scaleX and scaleY undoes the mirror only while they are 1 or -1; any other
    // factor would need a division.
    Turn(info->angle, (wx - c.width * 0.5) * info->scaleX, (wy - c.height * 0.5) * info->scaleY, &rx, &ry);
    const double z = info->zoom;
    if (bitmap) {
        *cx = (rx - info->offsetX) / z + CanvasWidth() * 0.5;
        *cy = (ry - info->offsetY) / z + CanvasHeight() * 0.5;
    } else {
        *cx = (screen->width * 0.5 - info->offsetX + rx) / z;
        *cy = (screen->height * 0.5 - info->offsetY + ry) / z;
    }
}

}  // namespace tavu
