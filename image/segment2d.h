// Line segments in the plane and the infinite lines through them: intersection, projection and
// the "beside the segment" test used when picking outlines.
#pragma once

#include "image/vector2.h"

namespace tavu {

struct TSegment2D {
    CVector2<double> start;
    CVector2<double> end;

    TSegment2D() = default;
    TSegment2D(double x0, double y0, double x1, double y1) : start(x0, y0), end(x1, y1) {}

    void Set(double x0, double y0, double x1, double y1) {
        start = CVector2<double>(x0, y0);
        end = CVector2<double>(x1, y1);
    }
    void SetPoints(const CVector2<double>& s, const CVector2<double>& e) {
        start = s;
        end = e;
    }
};

// The point of the line through s and e at this y; the line must not be horizontal.
CVector2<double> LinePointAtY(const CVector2<double>& s, const CVector2<double>& e, double y);
// The point of the line through s and e at this x; the line must not be vertical.
CVector2<double> LinePointAtX(const CVector2<double>& s, const CVector2<double>& e, double x);

// Crossing of the two infinite lines; false when they are parallel. A segment of two equal
// points counts as horizontal.
bool IntersectLines(const TSegment2D& s, const TSegment2D& t, CVector2<double>* point);

// Foot of the perpendicular from p to the segment's infinite line (not clamped to the segment)
// and the distance to it. For a segment whose ends are equal the foot is that point and the
// distance is the distance to it, so callers comparing distances still pick the nearest segment.
void ProjectPointOnLine(const TSegment2D& seg, const CVector2<double>& p, double* distance, double* footX,
                        double* footY);

// True when p lies between the two perpendiculars through the segment's ends (on one included).
bool IsPointBesideSegment(const TSegment2D& seg, const CVector2<double>& p);

}  // namespace tavu
