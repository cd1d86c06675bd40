// Moves that change the snap guides straight from the pointer: while a guide is being defined the
// pointer sets its direction or centre (or, with Ctrl, the ellipse of the curve guide), and outside
// definition the curve guide is moved, reshaped or turned by the drag its press began.
#include <cmath>
#include <numbers>

#include "document/manga_engine.h"
#include "image/safe_math.h"
#include "input/manga_event.h"
#include "image/contrast_outline.h"
#include "scene3d/pick_object3d.h"
#include "support/key_down.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"

namespace tavu {

// Turns pointer moves into changes of the snap guide and redraws the view. This method works only
// while a guide is being defined and MoveCurveDrag only when none is, so one move never runs both.
// MoveCurveDrag continues a drag whose flags, vertex index and reference points were set by
// PressSnapGuide. A true result means the move was used up here; false leaves it to the caller.
bool CMangaEvent::MoveGuidePlacing(platform::HWND window) {
    CMangaAlign* align = Align();
    if (!align || !align->active || !(IsNoKeyHeld() || IsOnlyCtrlHeld())) return false;
    switch (align->GetSnapMode()) {
        case 1: {
            double a = std::atan2(pointerCanvas.y - align->snapY, pointerCanvas.x - align->snapX);
            // A parallel guide has no forward or backward, so the angle is folded by half turns:
            // 135 degrees becomes -45. Straight down goes from 90 to -90 here, and the next test
            // brings it back to 90.
            if (a >= std::numbers::pi / 2) a -= std::numbers::pi;
            if (a <= -std::numbers::pi / 2) a += std::numbers::pi;
            if (IsKeyDown(kVirtualKeyControl)) {
                // Adding 360 keeps the number positive, so that the integer division rounds to the
                // nearest step for negative angles too. 52 becomes 412, then 419 / 15 = 27, and 27
                // * 15 - 360 = 45; 53 gives 60. An angle of -88 gives -90.
                int32_t d = TruncToInt32(a * 180 / std::numbers::pi) + 360;
                d = ((d + 7) / 15) * 15 - 360;
                a = d * std::numbers::pi / 180;
            }
            align->parallelAngle = a;
            CMangaView::Redraw(view, window, true, false, false);
            // Drawn after the redraw, which would otherwise paint over it.
            if (view && view->info) {
                double x0, y0, x1, y1;
                view->CanvasToWindow(align->snapX, align->snapY, &x0, &y0);
                view->CanvasToWindow(pointerCanvas.x, pointerCanvas.y, &x1, &y1);
                DrawContrastLine(window, TruncToInt32(x0), TruncToInt32(y0), TruncToInt32(x1), TruncToInt32(y1));
            }
            return true;
        }
        case 4:
        case 5:
            align->centerX = TruncToInt32(pointerCanvas.x);
            align->centerY = TruncToInt32(pointerCanvas.y);
            CMangaView::Redraw(view, window, true, false, false);
            return true;
        case 6:
            // Without a press there is no ellipse to span yet, so a move with Ctrl only redraws.
            if (pressSeen && IsKeyDown(kVirtualKeyControl)) BuildEllipseGuide(false);
            CMangaView::Redraw(view, window, true, false, false);
            return true;
        case 3:
            return PickPerspectiveObject(window);
        default:
            return false;
    }
}

// Makes the 3D object under the pointer the current one of its scene. Returns false when nothing
// is hit or the hit object is already current, so moving within one object causes no cache
// refresh.
bool CMangaEvent::PickPerspectiveObject(platform::HWND window) {
    CMangaEngine* doc = Document();
    if (!doc) return false;
    const int32_t px = TruncToInt32(pointerCanvas.x), py = TruncToInt32(pointerCanvas.y);
    int32_t hit = -1;
    CMangaVector* scene = nullptr;
    // The last scene in list order whose bounds hold the pointer decides, also when it has no
    // object there.
    for (int32_t l = 0; l < doc->GetLayerCount(); ++l) {
        CMangaLayer* layer = doc->GetLayerAt(l);
        if (!layer || !layer->IsVector()) continue;
        for (int32_t i = 0; i < layer->objects.Count(); ++i) {
            CMangaVector* object = layer->objects.Get(i);
            if (!object || object->prop.kind != TMangaVectorProp::kScene3D) continue;
            const NRECT b = object->GetBounds();
            if (!b.Contains(px, py)) continue;
            // The scene is picked in its own box starting at (0, 0), so the bounds' corner is
            // subtracted: with bounds at x 100, a pointer at 130 picks at 30.
            hit = PickObject3D(object->scene, NRECT{0, 0, b.width, b.height}, px - b.x, py - b.y);
            if (hit != -1) scene = object;
        }
    }
    // A later scene can reset hit to -1 while scene still points to an earlier one, so both are
    // tested.
    if (hit == -1 || !scene || !scene->objects3D) return false;
    auto& list = scene->objects3D->objects;
    if (hit == list.GetCurrentIndex()) return false;
    list.SetCurrent(hit);
    CMangaView::RefreshViewCaches(view, true, false, -1);
    CMangaView::Redraw(view, window, true, false, false);
    return true;
}

// Continues the drag begun by a press. Moving the curve or a vertex adds the step since the last
// move; turning recomputes all points from the reference copy. If several flags are set, the
// whole-curve drag wins over the vertex, and the vertex over the turn.
bool CMangaEvent::MoveCurveDrag(platform::HWND window, double deltaX, double deltaY, int32_t previousX,
                                int32_t previousY) {
    CMangaAlign* align = Align();
    if (!align || align->active || align->GetSnapMode() != 6) return false;
    if (!align->curveDragged && !align->vertexDragged && !align->rotateDragged) return false;
    if (align->curveDragged) {
        const Point d = CanvasDelta(deltaX, deltaY);
        for (Point& p : align->curvePoints) p = Point(p.x + d.x, p.y + d.y);
    } else if (align->vertexDragged) {
        const Point d = CanvasDelta(deltaX, deltaY);
        const int32_t i = align->vertexIndex;
        // An index outside the list changes no point, but the move still counts as handled.
        if (i >= 0 && size_t(i) < align->curvePoints.size()) {
            Point& p = align->curvePoints[size_t(i)];
            p = Point(p.x + d.x, p.y + d.y);
        }
    } else {
        // Starting from the copy taken at the press keeps rounding errors and the scale factor
        // from piling up over many moves.
        const std::vector<Point>& reference = align->curveWork;
        Point c;
        for (const Point& p : reference) c = Point(c.x + p.x, c.y + p.y);
        if (!reference.empty()) c = Point(c.x / double(reference.size()), c.y / double(reference.size()));
        // A fixed centre replaces the mean of the points; without one, (80, 100) and (120, 100)
        // turn about (100, 100).
        if (align->hasFixedCenter) c = align->fixedCenter;
        Point w = c;
        if (view && view->info) {
            if (view->IsBitmapPriority())
                view->CanvasToWindow(c.x, c.y, &w.x, &w.y);
            else
                view->info->CanvasToView(c.x, c.y, &w.x, &w.y);
        }
        // Both angles are taken around the centre in window units, matching the pointer positions.
        // Crossing the negative x axis can add a full turn to the difference, which sine and
        // cosine ignore.
        const double swept = std::atan2(pointerWindow.y - w.y, pointerWindow.x - w.x) -
                             std::atan2(previousY - w.y, previousX - w.x);
        align->rotateAngle += swept;
        const double from = std::hypot(c.x - pressCanvas.x, c.y - pressCanvas.y);
        // Scale is the pointer's distance from the centre relative to that at the press: 50 then
        // 100 gives 2. A press exactly on the centre keeps 1 and avoids a division by zero.
        double s = from != 0 ? std::hypot(c.x - pointerCanvas.x, c.y - pointerCanvas.y) / from : 1.0;
        if (IsKeyDown(kVirtualKeyControl) || align->fixedLength) s = 1.0;
        const double th = align->rotateAngle, cs = std::cos(th), sn = std::sin(th);
        // Points are written by the reference's index, so lists of different length are left
        // alone.
        if (align->curvePoints.size() == reference.size()) {
            for (size_t i = 0; i < reference.size(); ++i) {
                const Point v(reference[i].x - c.x, reference[i].y - c.y);
                align->curvePoints[i] = Point((v.x * cs - v.y * sn) * s + c.x, (v.y * cs + v.x * sn) * s + c.y);
            }
        }
    }
    CMangaView::Redraw(view, window, true, false, false);
    return true;
}

// Turns a window movement into a canvas movement by undoing zoom, then mirroring, then rotation.
// With zoom 2, scaleX -1 and no rotation, 10 pixels to the right become -5.
CMangaEvent::Point CMangaEvent::CanvasDelta(double deltaX, double deltaY) const {
    double dx = deltaX / Zoom(), dy = deltaY / Zoom();
    if (view && view->info) {
        // Multiplying undoes the scale only for 1 and -1, so these factors act as mirror signs
        // here.
        dx *= view->info->scaleX;
        dy *= view->info->scaleY;
    }
    const double a = GetViewRotation();
    return Point(dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a));
}

}  // namespace tavu
