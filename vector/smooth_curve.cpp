/*
 * Turns a list of points into a chain of cubic segments, one for each pair of neighbours, whose
 * handles follow the chord between the points on either side. The three setters check their input
 * first, then set the segment count and fill the segments through SetSmoothSegment, so refused
 * input leaves the path unchanged. A closed curve wraps its indexes round, while the open ones ask
 * PointOrExtrapolated for neighbours beyond the ends. The corner variant also measures turns with
 * TurnAngle to drop handles and mark corners.
 */
#include "vector/smooth_curve.h"

#include <cmath>
#include <numbers>

#include "image/safe_math.h"
#include "vector/direction_angle.h"

namespace tavu {

namespace {

// Turns beyond these lose the handle on that side, and beyond the second mark a corner.
constexpr double kNoHandleTurn = 0.7853981633974483;  // 45 degrees
constexpr double kCornerTurn = 1.9198621771937625;    // 110 degrees

bool AllFinite(const CBezierPath::Points& points, double factor) {
    return std::isfinite(factor) && AllPointsFinite(points);
}

double Length(double x, double y) {
    const double q = x * x + y * y;
    return q != 0 ? std::sqrt(q) : 0;
}

}  // namespace

double TurnAngle(const CVector2<double>& a, const CVector2<double>& b, const CVector2<double>& c) {
    const double ux = a.x - b.x, uy = a.y - b.y;
    const double vx = b.x - c.x, vy = b.y - c.y;
    double d = std::fabs(SafeAtan2(vy, vx) - SafeAtan2(uy, ux));
    // Directions of 170 and -170 degrees differ by 340 across the cut of atan2; the fold gives the
    // real turn of 20.
    if (d >= std::numbers::pi) d = 2 * std::numbers::pi - d;
    return d;
}

// Sets the segment from B to C. Its T2 direction, B to D, is the T1 direction of the next segment,
// which is what makes the join at C smooth. For points at x = 0, 10, 20, 30 on a line and both
// factors 0.6, h is 5 and the inner control points lie at 13 and 17.
void CBezierPath::SetSmoothSegment(int32_t i, const CVector2<double>& A, const CVector2<double>& B,
                                   const CVector2<double>& C, const CVector2<double>& D, double k1,
                                   double k2) {
    CVector2<double> T1(C.x - A.x, C.y - A.y);
    CVector2<double> T2(D.x - B.x, D.y - B.y);
    // Both tangents take their length from this segment's own chord, so distant neighbours set the
    // direction but cannot stretch the handles.
    const double h = Length(C.x - B.x, C.y - B.y) / 2;
    T1.SetLength(h);
    T2.SetLength(h);
    x_[size_t(i)].Set(B.x, B.x + k1 * T1.x, C.x - k2 * T2.x, C.x);
    y_[size_t(i)].Set(B.y, B.y + k1 * T1.y, C.y - k2 * T2.y, C.y);
}

bool CBezierPath::SetSmoothClosed(const Points& points, double factor) {
    const int32_t n = int32_t(points.size());
    if (n < 3 || !AllFinite(points, factor)) return false;
    SetSegmentCount(n);
    const double k = factor * 0.7;
    for (int32_t i = 0; i < n; ++i) {
        // Adding n before the remainder keeps the index from going negative: with n = 4, i = 0
        // takes point 3 as its predecessor.
        SetSmoothSegment(i, points[size_t((i + n - 1) % n)], points[size_t(i)], points[size_t((i + 1) % n)],
                         points[size_t((i + 2) % n)], k, k);
    }
    return true;
}

bool CBezierPath::SetSmoothOpen(const Points& points, double factor) {
    const int32_t n = int32_t(points.size());
    if (n < 2 || !AllFinite(points, factor)) return false;
    // This follows the check, so a factor that is not finite is refused even for two points.
    if (n == 2) factor = 0;
    SetSegmentCount(n - 1);
    const double k = factor * 0.6;
    for (int32_t i = 0; i + 1 < n; ++i) {
        SetSmoothSegment(i, PointOrExtrapolated(points, i - 1), points[size_t(i)], points[size_t(i + 1)],
                         PointOrExtrapolated(points, i + 2), k, k);
    }
    return true;
}

bool CBezierPath::SetSmoothOpenCorners(const Points& points, double factor, std::vector<bool>& corners) {
    const int32_t n = int32_t(points.size());
    if (n < 2 || !AllFinite(points, factor)) return false;
    if (n == 2) factor = 0;
    SetSegmentCount(n - 1);
    // Resized only after the checks, so a refused call leaves the caller's flags as they were.
    corners.assign(size_t(n), false);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const CVector2<double> A = PointOrExtrapolated(points, i - 1);
        const CVector2<double>& B = points[size_t(i)];
        const CVector2<double>& C = points[size_t(i + 1)];
        const CVector2<double> D = PointOrExtrapolated(points, i + 2);
        double k1 = factor * 0.6, k2 = factor * 0.6;
        const double a1 = TurnAngle(C, B, A);
        const double a2 = TurnAngle(D, C, B);
        if (a1 > kNoHandleTurn) k1 = 0;
        if (a2 > kNoHandleTurn) k2 = 0;
        // Flags are only ever set in this loop, as an inner point is seen twice, at the end of one
        // segment and the start of the next. A 60-degree turn loses its handles but is no corner;
        // 135 degrees is both.
        if (a1 > kCornerTurn) corners[size_t(i)] = true;
        if (a2 > kCornerTurn) corners[size_t(i + 1)] = true;
        SetSmoothSegment(i, A, B, C, D, k1, k2);
    }
    return true;
}

// Any index before the start gives the same point, and so does any index past the end; an empty
// list gives a default point.
CVector2<double> CBezierPath::PointOrExtrapolated(const Points& points, int32_t i) {
    const int32_t n = int32_t(points.size());
    if (n == 0) return {};
    if (i >= 0 && i < n) return points[size_t(i)];
    const auto& P = points;
    if (i < 0) {
        if (n <= 2) return P[0];
        const double alpha = DirectionAngle(P[0], P[1]), beta = DirectionAngle(P[1], P[2]);
        // Continues the bend at P[1] backwards by one step as long as the first chord. For (0, 0),
        // (10, 0), (20, 10) the directions are 180 and 225 degrees, so theta is 135 and the result
        // about (-7.07, 7.07).
        const double theta = 2 * alpha - beta;
        const double d = Length(P[1].x - P[0].x, P[1].y - P[0].y);
        return {P[0].x + d * std::cos(theta), P[0].y + d * std::sin(theta)};
    }
    const size_t last = size_t(n - 1);
    if (n <= 2) return P[last];
    const double alpha = DirectionAngle(P[last], P[last - 1]),
                 beta = DirectionAngle(P[last - 1], P[last - 2]);
    const double theta = 2 * alpha - beta;
    const double d = Length(P[last - 1].x - P[last].x, P[last - 1].y - P[last].y);
    return {P[last].x + d * std::cos(theta), P[last].y + d * std::sin(theta)};
}

}  // namespace tavu
