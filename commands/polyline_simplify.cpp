/*
 * Thins a polyline in one pass, collecting the kept points in a second list and swapping it in at
 * the end, so turns are measured on unchanged input.
 */
#include "commands/polyline_simplify.h"

#include <cmath>
#include <numbers>

namespace tavu {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The direction of a segment; 0 for a segment of no length, +-pi/2 for a vertical one.
double Direction(const CVector2<double>& a, const CVector2<double>& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) return 0;
    if (dx == 0) return dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    return std::atan2(dy, dx);
}

}  // namespace

void SimplifyPolylineByAngle(std::vector<CVector2<double>>& points, double degrees) {
    const size_t n = points.size();
    if (n < 3) return;
    const double limit = degrees * kRadiansPerDegree;
    std::vector<CVector2<double>> kept;
    kept.reserve(n);
    kept.push_back(points[0]);
    double turns = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        double d = std::fabs(Direction(points[i], points[i + 1]) - Direction(points[i - 1], points[i]));
        // Directions jump at 180 degrees: 170 and -170 differ by 340, which folds to the real turn
        // of 20.
        if (d >= std::numbers::pi) d = 2 * std::numbers::pi - d;
        turns += d;
        if (turns >= limit) {
            kept.push_back(points[i]);
            // The excess is not carried over: at a limit of 10, turns of 6 and 6 keep the second
            // point and restart from 0.
            turns = 0;
        }
    }
    kept.push_back(points[n - 1]);
    points.swap(kept);
}

}  // namespace tavu
