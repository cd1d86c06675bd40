/*
 * Both passes build a second vector and swap it in at the end, so each result is computed from the
 * coordinates the pass started with. Smoothing moves points and blends their pressure but keeps
 * the count, while simplification only drops points, judging them by TurnAngle. The first and last
 * points come through both unchanged.
 */
#include "input/stroke_points.h"

#include <cmath>

#include "image/safe_math.h"

namespace tavu {

void SmoothStrokePoints(std::vector<CStrokePoint>& points, int32_t kind) {
    const size_t n = points.size();
    if (n <= 3) return;
    const double w0 = kind == 1 ? 0.25 : 0.15;
    const double w1 = kind == 1 ? 0.5 : 0.7;
    const double w2 = w0;
    std::vector<CStrokePoint> out;
    out.reserve(n);
    out.push_back(points[0]);
    for (size_t i = 1; i + 1 < n; ++i) {
        const CStrokePoint& a = points[i - 1];
        const CStrokePoint& b = points[i];
        const CStrokePoint& c = points[i + 1];
        CStrokePoint p;
        p.x = w0 * a.x + w1 * b.x + w2 * c.x;
        p.y = w0 * a.y + w1 * b.y + w2 * c.y;
        p.pressure = w0 * a.pressure + w1 * b.pressure + w2 * c.pressure;
        out.push_back(p);
    }
    out.push_back(points[n - 1]);
    points.swap(out);
}

double TurnAngle(double ax, double ay, double bx, double by, double cx, double cy) {
    const double alpha = SafeAtan2(ay - by, ax - bx);
    const double beta = SafeAtan2(by - cy, bx - cx);
    double d = std::fabs(beta - alpha);
    // Directions wrap at pi: headings of 170 and -170 degrees differ by 340 here, which folds to
    // the real turn of 20.
    if (d >= 3.141592653589793) d = 6.283185307179586 - d;
    return d;
}

int32_t SimplifyStrokePoints(std::vector<CStrokePoint>& points, double toleranceDegrees) {
    const size_t n = points.size();
    if (n <= 7) return 0;
    std::vector<bool> removed(n, false);
    const double tol = toleranceDegrees * 0.017453292519943295;
    double acc = 0;
    int32_t count = 0;
    size_t remaining = n;
    for (size_t i = 1; i + 1 < n; ++i) {
        const CStrokePoint& a = points[i + 1];
        const CStrokePoint& b = points[i];
        const CStrokePoint& c = points[i - 1];
        // Turns add up over dropped points, so a gentle curve still keeps some: at 1.5 degrees per
        // point and a tolerance of 4, the third reaches 4.5 and stays.
        acc += TurnAngle(a.x, a.y, b.x, b.y, c.x, c.y);
        if (acc >= tol) {
            acc = 0;
            continue;
        }
        removed[i] = true;
        --remaining;
        ++count;
        // Later points all stay, so a long straight outline is thinned only at its start.
        if (remaining <= 7) break;
    }
    std::vector<CStrokePoint> out;
    out.reserve(remaining);
    for (size_t i = 0; i < n; ++i)
        if (!removed[i]) out.push_back(points[i]);
    points.swap(out);
    return count;
}

}  // namespace tavu
