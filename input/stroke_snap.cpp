// Stroke snapping: the rules that move each sample of a brush stroke onto the snap guide of the
// snap model's mode (parallel, horizontal or vertical, 3D perspective, radial, circle, curve).
#include <cmath>
#include <numbers>

#include "document/manga_engine.h"
#include "image/safe_math.h"
#include "input/manga_event.h"
#include "input/stroke_snap.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"

namespace tavu {

// The callers pass the vector from the pointer to the press, so a positive dot product means the
// guide points away from the pointer and has to be reversed. A zero vector, or a guide at right
// angles to it, leaves the angle alone.
void OrientGuideAngle(double dx, double dy, double* angle) {
    const double length = std::hypot(dx, dy);
    if (length != 0) {
        dx /= length;
        dy /= length;
    }
    if (std::cos(*angle) * dx + std::sin(*angle) * dy > 0) *angle += std::numbers::pi;
}

// Keeps the pointer's distance from the press instead of projecting onto the guide. With the press
// at (0, 0), the pointer at (-3, 4) and angle 0, L is 5, the guide is turned to pi and the result
// is (-5, 0).
void CMangaEvent::SnapPointParallel(double x, double y, double* outX, double* outY) const {
    const CMangaAlign* align = Align();
    *outX = x;
    *outY = y;
    if (!align) return;
    double a = align->parallelAngle;
    if (align->parallelTurn == 1) {
        // A quarter turn back; the full turn added to a negative result changes its value but not
        // its direction.
        a -= std::numbers::pi / 2;
        if (a < 0) a += 2 * std::numbers::pi;
    }
    const Point S = pressCanvas;
    const double L = std::hypot(S.x - x, S.y - y);
    OrientGuideAngle(S.x - x, S.y - y, &a);
    *outX = S.x + L * std::cos(a);
    *outY = S.y + L * std::sin(a);
}

void CMangaEvent::SnapPointXY(double x, double y, double* outX, double* outY) const {
    const CMangaAlign* align = Align();
    *outX = x;
    *outY = y;
    if (!align) return;
    // One coordinate is pinned to the press and the other follows the pointer; an axis other than
    // 0 or 1 leaves the point as it is.
    if (align->xyAxis == 0) *outY = pressCanvas.y;
    if (align->xyAxis == 1) *outX = pressCanvas.x;
}

void CMangaEvent::SnapPoint3D(double x, double y, double* outX, double* outY) const {
    const CMangaAlign* align = Align();
    *outX = x;
    *outY = y;
    // From here on, a missing object or an index outside its list also leaves the pointer position
    // in the output.
    if (!align || align->perspective[0] == -1) return;
    const CMangaEngine* doc = Document();
    const CMangaVector* object = doc ? doc->GetVectorObjectAt(align->perspective[1], align->perspective[2]) : nullptr;
    if (!object) return;
    const std::vector<CVector2<double>>& points = object->scene.vanishingPoints;
    const std::vector<double>& directions = object->scene.parallelDirections;
    const Point S = pressCanvas;
    const int32_t v = align->perspective[4], d = align->perspective[5];
    // The result lies on the ray from the vanishing point through the press, as far from V as the
    // pointer is: V (0, 0), press (10, 0) and pointer (9, 12) give (15, 0).
    if (v != -1 && v >= 0 && size_t(v) < points.size()) {
        const Point V = points[size_t(v)];
        const double L = std::hypot(V.x - x, V.y - y);
        const double b = SafeAtan2(S.y - V.y, S.x - V.x);
        *outX = V.x + L * std::cos(b);
        *outY = V.y + L * std::sin(b);
    }
    // Runs after the vanishing point case and starts again from x and y, so when both indices are
    // valid the direction decides the result.
    if (d != -1 && d >= 0 && size_t(d) < directions.size()) {
        double c = directions[size_t(d)];
        const double L = std::hypot(S.x - x, S.y - y);
        OrientGuideAngle(S.x - x, S.y - y, &c);
        *outX = S.x + L * std::cos(c);
        *outY = S.y + L * std::sin(c);
    }
}

// Modes 1 to 3 act only while strokeFlag2 is set, modes 4 to 6 regardless. The helpers take the
// coordinates by value, so x and y can serve as input and output at once.
void CMangaEvent::SnapSample(double* x, double* y) const {
    const CMangaAlign* align = Align();
    if (!align) return;
    const Point C(align->centerX, align->centerY);
    switch (align->GetSnapMode()) {
        case 1:
            if (strokeFlag2) SnapPointParallel(*x, *y, x, y);
            break;
        case 2:
            if (strokeFlag2) SnapPointXY(*x, *y, x, y);
            break;
        case 3:
            if (strokeFlag2) SnapPoint3D(*x, *y, x, y);
            break;
        case 4: {
            // The angle comes from the press and only the distance from the sample, so the whole
            // stroke stays on one ray from the centre.
            const double b = SafeAtan2(pressCanvas.y - C.y, pressCanvas.x - C.x);
            const double L = std::hypot(*x - C.x, *y - C.y);
            *x = C.x + L * std::cos(b);
            *y = C.y + L * std::sin(b);
            break;
        }
        case 5: {
            // The reverse of the radial case: the sample gives the angle and the radius is fixed.
            const double b = SafeAtan2(*y - C.y, *x - C.x);
            *x = C.x + align->circleRadius * std::cos(b);
            *y = C.y + align->circleRadius * std::sin(b);
            break;
        }
        case 6: {
            // Also the reach of the snap: with an empty curve, or no curve point nearer than this,
            // the sample stays where it was.
            double best = 99999.0;
            Point found(*x, *y);
            const bool bitmap = view && view->IsBitmapPriority();
            for (const Point& s : align->sampledCurve) {
                Point c(s.x, s.y);
                // Curve points are converted to canvas coordinates before they are measured
                // against the sample; without a view they are compared as stored.
                if (view && view->info) {
                    if (bitmap)
                        view->WindowToCanvas(s.x, s.y, &c.x, &c.y);
                    else
                        view->info->ViewToCanvas(s.x, s.y, &c.x, &c.y);
                }
                const double dist = std::hypot(c.x - *x, c.y - *y);
                // The sample lands on a stored curve point, never between two, and the earlier one
                // wins a tie.
                if (dist < best) {
                    best = dist;
                    found = c;
                }
            }
            *x = found.x;
            *y = found.y;
            break;
        }
        default:
            break;
    }
}

}  // namespace tavu
