/*
 * Evaluates one coordinate of a cubic and, on pairs of them, measures length by chords and derives
 * handles from neighbouring points.
 */
#include "vector/bezier.h"

#include <cmath>

namespace tavu {

double CBezier::Evaluate(double t) const {
    const double s = 1 - t;
    return s * s * s * p0 + 3 * t * s * s * p1 + 3 * t * t * s * p2 + t * t * t * p3;
}

bool CBezier::IsFinite() const {
    return std::isfinite(p0) && std::isfinite(p1) && std::isfinite(p2) && std::isfinite(p3);
}

double BezierArcLength(const CBezier& x, const CBezier& y, int n) {
    // Guards the division; a negative n also gives 0, as the loop never runs.
    if (n == 0) return 0;
    const double step = 1.0 / n;
    double t = 0, length = 0;
    for (int k = 0; k < n; ++k) {
        const double x0 = x.Evaluate(t), y0 = y.Evaluate(t);
        const double x1 = x.Evaluate(t + step), y1 = y.Evaluate(t + step);
        length += VectorLength(x1 - x0, y1 - y0);
        t += step;
    }
    return length;
}

void BezierFromNeighbours(const CVector2<double>& prev, const CVector2<double>& p0,
                          const CVector2<double>& p1, const CVector2<double>& next, CBezier* x, CBezier* y,
                          double k) {
    // With x values 0, 10, 20, 40 and k = 0.1 the handles are 10 + 2 = 12 and 20 - 3 = 17.
    x->Set(p0.x, p0.x + k * (p1.x - prev.x), p1.x - k * (next.x - p0.x), p1.x);
    y->Set(p0.y, p0.y + k * (p1.y - prev.y), p1.y - k * (next.y - p0.y), p1.y);
}

}  // namespace tavu
