/*
 * Keeps a view's zoom, offset and turn within range and converts points between canvas and view
 * space with them. Construction fills the zoom step list, and stepping and clamping read its first
 * and last entries, so it must never be empty. The conversions branch on the owner's display mode
 * at call time, so switching the mode changes what a stored offset means without changing its
 * value. They apply zoom and offset only; angle and mirror enter here just in ScrollBy.
 */
#include "view/view_info.h"

#include <cmath>

#include "view/manga_view.h"
#include "view/zoom_steps.h"

namespace tavu {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

double NormalizeTurn(double angle) {
    // A turn set far outside one revolution (or with a rounding error of many turns) still comes
    // out in [0, 2 pi): adding or taking away one turn would not be enough.
    if (!std::isfinite(angle)) return 0.0;
    // fmod keeps the sign of its first argument: -pi/2 stays -pi/2 here and becomes 3 pi/2 by the
    // addition below.
    double a = std::fmod(angle, kTwoPi);
    if (a < 0) a += kTwoPi;
    // A tiny negative remainder such as -1e-20 plus a turn rounds to exactly 2 pi, which the
    // half-open range excludes; this takes it to 0.
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

CMangaViewInfo::CMangaViewInfo(CMangaView* ownerView) : owner(ownerView) { BuildZoomSteps(); }

CMangaViewInfo::~CMangaViewInfo() = default;

void CMangaViewInfo::BuildZoomSteps() {
    zoomSteps.clear();
    AppendZoomSteps(&zoomSteps);
}

void CMangaViewInfo::SetZoomClamped(double z) {
    if (zoomSteps.front() > z) z = zoomSteps.front();
    // Written as a negated comparison so that NaN, which fails every comparison, ends at the
    // largest step.
    if (!(zoomSteps.back() >= z)) z = zoomSteps.back();
    zoom = z;
}

double CMangaViewInfo::FindZoomStep(double z, uint32_t* index, bool* exact) const {
    uint32_t found = 0;
    double value = zoomSteps.front();
    *exact = false;
    for (uint32_t i = 0; i < zoomSteps.size(); ++i) {
        if (zoomSteps[i] == z) {
            *index = i;
            *exact = true;
            return zoomSteps[i];
        }
        // Relies on ascending steps: the last smaller one seen is then the largest below z.
        if (zoomSteps[i] < z) {
            found = i;
            value = zoomSteps[i];
        }
    }
    *index = found;
    return value;
}

double CMangaViewInfo::GetZoomStep(int32_t index) const {
    if (index < 0) return zoomSteps.front();
    if (size_t(index) >= zoomSteps.size()) return zoomSteps.back();
    return zoomSteps[size_t(index)];
}

void CMangaViewInfo::ZoomIn() {
    uint32_t i = 0;
    bool exact = false;
    FindZoomStep(zoom, &i, &exact);
    // Between two steps the index is that of the lower one, so adding one is right there too: 0.7
    // finds 0.665 and goes to 1.0.
    zoom = GetZoomStep(int32_t(i) + 1);
}

void CMangaViewInfo::ZoomOut() {
    uint32_t i = 0;
    bool exact = false;
    FindZoomStep(zoom, &i, &exact);
    int32_t k = int32_t(i);
    // Only an exact step moves down by one; from 0.7 the step found, 0.665, is already the next
    // lower. At the first step k becomes -1, which GetZoomStep turns back into the first.
    if (exact) --k;
    zoom = GetZoomStep(k);
}

void CMangaViewInfo::RoundOffset() {
    if (zoom >= 1.0) return;
    offsetX = double(int32_t(offsetX));
    offsetY = double(int32_t(offsetY));
}

void CMangaViewInfo::SetRotation(double a) { angle = NormalizeTurn(a); }

void CMangaViewInfo::ScrollBy(double dx, double dy) {
    // The mirror is applied before the turn: at a quarter turn, unmirrored, a drag of (10, 0) adds
    // (0, 10) to the offset.
    const double vx = dx * scaleX, vy = dy * scaleY;
    const double c = std::cos(angle), s = std::sin(angle);
    offsetX += vx * c - vy * s;
    offsetY += vx * s + vy * c;
}

bool CMangaViewInfo::Centred() const { return owner && owner->IsBitmapPriority(); }
double CMangaViewInfo::CanvasW() const { return owner ? owner->CanvasWidth() : 0; }
double CMangaViewInfo::CanvasH() const { return owner ? owner->CanvasHeight() : 0; }
double CMangaViewInfo::ViewW() const { return owner ? owner->width : 0; }
double CMangaViewInfo::ViewH() const { return owner ? owner->height : 0; }

void CMangaViewInfo::CanvasToView(double cx, double cy, double* vx, double* vy) const {
    if (Centred()) {
        *vx = ViewW() * 0.5 + offsetX + (cx - CanvasW() * 0.5) * zoom;
        *vy = ViewH() * 0.5 + offsetY + (cy - CanvasH() * 0.5) * zoom;
    } else {
        *vx = cx * zoom + offsetX;
        *vy = cy * zoom + offsetY;
    }
}

void CMangaViewInfo::ViewToCanvas(double vx, double vy, double* cx, double* cy) const {
    if (Centred()) {
        *cx = (vx - ViewW() * 0.5 - offsetX) / zoom + CanvasW() * 0.5;
        *cy = (vy - ViewH() * 0.5 - offsetY) / zoom + CanvasH() * 0.5;
    } else {
        *cx = (vx - offsetX) / zoom;
        *cy = (vy - offsetY) / zoom;
    }
}

void CMangaViewInfo::CanvasToOffsetSpace(double cx, double cy, double* x, double* y) const {
    CanvasToOffsetSpaceAt(offsetX, offsetY, cx, cy, x, y);
}

void CMangaViewInfo::CanvasToOffsetSpaceAt(double ax, double ay, double cx, double cy, double* x, double* y) const {
    if (Centred()) {
        *x = ax + zoom * (cx - CanvasW() * 0.5);
        *y = ay + zoom * (cy - CanvasH() * 0.5);
    } else {
        *x = ax + zoom * cx;
        *y = ay + zoom * cy;
    }
}

void CMangaViewInfo::CanvasToBuffer(double cx, double cy, double* x, double* y) const {
    CanvasToBufferAt(offsetX, offsetY, cx, cy, x, y);
}

// Only a negative offset shifts the result, since the canvas then starts before the buffer does;
// with a positive one canvas column 0 is buffer column 0.
void CMangaViewInfo::CanvasToBufferAt(double ax, double ay, double cx, double cy, double* x, double* y) const {
    *x = zoom * cx + (ax < 0 ? ax : 0);
    *y = zoom * cy + (ay < 0 ? ay : 0);
}

}  // namespace tavu
