// One coordinate of a cubic Bezier segment. A plane segment is a pair of them, one for x and one
// for y; the paths keep the two in parallel lists.
#pragma once

#include "image/vector2.h"

namespace tavu {

class CBezier {
public:
    double p0 = 0;  // value at t = 0
    double p1 = 0;  // first control value
    double p2 = 0;  // second control value
    double p3 = 0;  // value at t = 1

    CBezier() = default;
    CBezier(double a, double b, double c, double d) : p0(a), p1(b), p2(c), p3(d) {}

    void Set(double a, double b, double c, double d) {
        p0 = a;
        p1 = b;
        p2 = c;
        p3 = d;
    }
    // Handles lying on their ends, compared exactly: such a segment is flattened to its end point.
    bool IsStraight() const { return p0 == p1 && p2 == p3; }
    // The cubic at t; t is not clamped, so values outside 0..1 extrapolate.
    double Evaluate(double t) const;
    // Translates the coordinate.
    void Offset(double d) {
        p0 += d;
        p1 += d;
        p2 += d;
        p3 += d;
    }
    bool IsFinite() const;
};

// Length of the plane segment (x, y) measured along n equal parameter steps; 0 when n < 1. The
// parameter is accumulated by addition, so the last chord may stop just short of t = 1.
double BezierArcLength(const CBezier& x, const CBezier& y, int n);

// The segment from p0 to p1 whose handles follow the neighbouring points: the tangent at p0 is
// parallel to p1 - prev and the one at p1 to next - p0, both scaled by k.
void BezierFromNeighbours(const CVector2<double>& prev, const CVector2<double>& p0,
                          const CVector2<double>& p1, const CVector2<double>& next, CBezier* x, CBezier* y,
                          double k);

}  // namespace tavu
