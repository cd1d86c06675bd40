/*
 * Computes with lines in slope and intercept form, y = m * x + c, after exact comparisons have
 * sorted out the horizontal and vertical ones. Those cases are answered directly from the
 * coordinates, because a vertical line has no finite slope and a horizontal one has no
 * perpendicular with a finite slope. The beside test needs no slopes and works with dot products.
 */
#include "image/segment2d.h"

#include <cmath>

namespace tavu {

namespace {

bool IsHorizontal(const TSegment2D& s) {
    return s.start.y == s.end.y;
}
bool IsVertical(const TSegment2D& s) {
    return s.start.x == s.end.x;
}
// Callers must rule out a vertical segment first, since its x difference of 0 is the divisor.
double Slope(const TSegment2D& s) {
    return (s.end.y - s.start.y) / (s.end.x - s.start.x);
}

}  // namespace

CVector2<double> LinePointAtY(const CVector2<double>& s, const CVector2<double>& e, double y) {
    double m = (e.y - s.y) / (e.x - s.x);
    return CVector2<double>(s.x + (y - s.y) / m, y);
}

CVector2<double> LinePointAtX(const CVector2<double>& s, const CVector2<double>& e, double x) {
    double m = (e.y - s.y) / (e.x - s.x);
    return CVector2<double>(x, (x - s.x) * m + s.y);
}

// When the result is false, point is left unwritten. The ends only define the lines, so the
// crossing may lie outside both segments.
bool IntersectLines(const TSegment2D& s, const TSegment2D& t, CVector2<double>* point) {
    // The horizontal test comes first, so a segment of two equal points is horizontal.
    if (IsHorizontal(s)) {
        if (IsHorizontal(t)) return false;
        if (IsVertical(t)) {
            *point = CVector2<double>(t.start.x, s.start.y);
            return true;
        }
        *point = LinePointAtY(t.start, t.end, s.start.y);
        return true;
    }
    if (IsVertical(s)) {
        if (IsHorizontal(t)) {
            *point = CVector2<double>(s.start.x, t.start.y);
            return true;
        }
        if (IsVertical(t)) return false;
        *point = LinePointAtX(t.start, t.end, s.start.x);
        return true;
    }
    if (IsHorizontal(t)) {
        *point = LinePointAtY(s.start, s.end, t.start.y);
        return true;
    }
    if (IsVertical(t)) {
        *point = LinePointAtX(s.start, s.end, t.start.x);
        return true;
    }
    // Both slopes are now finite. The comparison is exact, so nearly parallel lines still give a
    // far-off point, while coincident lines count as parallel.
    double ms = Slope(s), mt = Slope(t);
    if (ms == mt) return false;
    double cs = s.start.y - s.start.x * ms;
    double ct = t.start.y - t.start.x * mt;
    // Setting cs + ms * x equal to ct + mt * x gives this x. With y = x and y = 4 - x it is (4 -
    // 0) / (1 + 1) = 2.
    double x = (ct - cs) / (ms - mt);
    *point = CVector2<double>(x, cs + ms * x);
    return true;
}

void ProjectPointOnLine(const TSegment2D& seg, const CVector2<double>& p, double* distance, double* footX,
                        double* footY) {
    // Both hold only when the ends are equal, so that case must be tested before either single
    // one.
    const bool horizontal = IsHorizontal(seg), vertical = IsVertical(seg);
    if (horizontal && vertical) {
        *footX = seg.start.x;
        *footY = seg.start.y;
        *distance = VectorLength(p.x - seg.start.x, p.y - seg.start.y);
    } else if (horizontal) {
        *footX = p.x;
        *footY = seg.start.y;
        *distance = std::fabs(seg.start.y - p.y);
    } else if (vertical) {
        *footX = seg.start.x;
        *footY = p.y;
        *distance = std::fabs(seg.start.x - p.x);
    } else {
        double m = Slope(seg);
        double c = seg.start.y - seg.start.x * m;
        // Perpendicular slopes multiply to -1. For the line y = x and p = (4, 2), n is -1 and the
        // perpendicular's intercept is 6, so x = (6 - 0) / 2 = 3.
        double n = -1.0 / m;
        double x = ((p.y - p.x * n) - c) / (m - n);
        double y = c + m * x;
        *footX = x;
        *footY = y;
        *distance = SafeSqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
    }
}

bool IsPointBesideSegment(const TSegment2D& seg, const CVector2<double>& p) {
    CVector2<double> d1(p.x - seg.start.x, p.y - seg.start.y);
    CVector2<double> e1(seg.end.x - seg.start.x, seg.end.y - seg.start.y);
    CVector2<double> d2(p.x - seg.end.x, p.y - seg.end.y);
    CVector2<double> e2(seg.start.x - seg.end.x, seg.start.y - seg.end.y);
    d1.SetLength(1);
    e1.SetLength(1);
    d2.SetLength(1);
    e2.SetLength(1);
    // Each dot product is negative when p lies behind that end, looking toward the other one. A
    // zero vector stays zero in SetLength and gives 0, so p on an end passes, as does every p when
    // the ends are equal.
    return d1.x * e1.x + d1.y * e1.y >= 0 && d2.x * e2.x + d2.y * e2.y >= 0;
}

}  // namespace tavu
