/*
 * Finds one offset vertex by moving the two edges that meet there along their normals and
 * intersecting them as endless lines.
 */
#include "vector/mitre_offset.h"

#include <cmath>

#include "image/segment2d.h"
#include "vector/segment_normal.h"

namespace tavu {

CVector2<double> MitredOffsetPoint(const std::vector<CVector2<double>>& points, size_t i, size_t p, size_t q,
                                   double f, double angle) {
    const CVector2<double>& P = points[i];
    const CVector2<double>& A = points[p];
    const CVector2<double>& B = points[q];
    const CVector2<double> n1 = TurnedUnitNormal(P.x - A.x, P.y - A.y, angle);
    const CVector2<double> n2 = TurnedUnitNormal(B.x - P.x, B.y - P.y, angle);
    const TSegment2D before(A.x + f * n1.x, A.y + f * n1.y, P.x + f * n1.x, P.y + f * n1.y);
    const TSegment2D after(P.x + f * n2.x, P.y + f * n2.y, B.x + f * n2.x, B.y + f * n2.y);
    CVector2<double> cross;
    // Moved by 2, the edges (0, 0)-(10, 0) and (10, 0)-(10, 10) with normals (0, -1) and (1, 0)
    // cross at (12, -2), beyond both segments.
    if (IntersectLines(before, after, &cross) && std::isfinite(cross.x) && std::isfinite(cross.y))
        return cross;
    return CVector2<double>(P.x + f * n1.x, P.y + f * n1.y);
}

}  // namespace tavu
