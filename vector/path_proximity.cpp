/*
 * Finds the nearest place on a path by sampling and the nearest polyline edge by projection. Both
 * path searches first settle on one segment, then step through it at a density taken from its arc
 * length, so their answers are as fine as the sample spacing. Point distances are compared
 * squared, with one root at the end.
 */
#include "vector/path_proximity.h"

#include <cmath>

#include "image/safe_math.h"
#include "image/segment2d.h"
#include "vector/sample_count.h"

namespace tavu {

namespace {

double SquaredDistance(double ax, double ay, double bx, double by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

}  // namespace

double CBezierPath::NearestPoint(double x, double y, int32_t* segment, double* t) const {
    *segment = 0;
    *t = 0;
    double best = 0;
    bool first = true;
    const int32_t n = SegmentCount();
    for (int32_t i = 0; i < n; ++i) {
        // Samples run from 0 to 5/6; t = 1 is left out, as the start of a following segment stands
        // for the joint.
        for (int32_t j = 0; j < 6; ++j) {
            double px, py;
            PointAt(i, j / 6.0, &px, &py);
            const double d = SquaredDistance(px, py, x, y);
            if (first || d <= best) {
                best = d;
                *segment = i;
                *t = j / 6.0;
                first = false;
            }
        }
    }
    // About two samples per unit of length. The fine pass starts afresh at j = 0, so the coarse
    // distance survives only when m is 0.
    const int32_t m = ClampSampleCount(2 * SegmentArcLength(*segment, 16), 0, kMaxSearchSamples);
    for (int32_t j = 0; j < m; ++j) {
        double px, py;
        const double u = double(j) / m;
        PointAt(*segment, u, &px, &py);
        const double d = SquaredDistance(px, py, x, y);
        if (j == 0 || d <= best) {
            best = d;
            *t = u;
        }
    }
    return SafeSqrt(best);
}

double CBezierPath::ParameterForX(double x, int32_t* segment, double* t) const {
    *segment = 0;
    *t = 0;
    double result = 0;
    const int32_t n = SegmentCount();
    for (int32_t i = 0; i < n; ++i) {
        // The half-open range gives an x on a joint to the segment that starts there. Segments
        // running towards smaller x never match.
        if (x_[size_t(i)].p0 <= x && x < x_[size_t(i)].p3) *segment = i;
    }
    const int32_t m = ClampSampleCount(2 * SegmentArcLength(*segment, 16), 0, kMaxSearchSamples);
    for (int32_t j = 0; j < m; ++j) {
        const double u = double(j) / m;
        const double e = std::fabs(x - x_[size_t(*segment)].Evaluate(u));
        if (j == 0 || e <= result) {
            result = e;
            *t = u;
        }
    }
    return result;
}

double NearestPointIndex(const std::vector<CVector2<double>>& points, double x, double y, int32_t* index) {
    *index = 0;
    double best = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        const double d = SquaredDistance(points[k].x, points[k].y, x, y);
        if (k == 0 || d <= best) {
            best = d;
            *index = int32_t(k);
        }
    }
    return SafeSqrt(best);
}

double NearestPolylineEdge(const std::vector<CVector2<double>>& points, bool closed, double x, double y,
                           int32_t* edge, double* footX, double* footY) {
    *edge = -1;
    double result = 0;
    const size_t n = points.size();
    // Testing n first keeps the unsigned n - 1 from wrapping on an empty list.
    const size_t edges = closed ? n : (n > 0 ? n - 1 : 0);
    const CVector2<double> p(x, y);
    for (size_t i = 0; i < edges; ++i) {
        const TSegment2D line(points[i].x, points[i].y, points[(i + 1) % n].x, points[(i + 1) % n].y);
        if (!IsPointBesideSegment(line, p)) continue;
        double d, fx, fy;
        ProjectPointOnLine(line, p, &d, &fx, &fy);
        // Unlike the point searches, a tie keeps the earlier edge.
        if (d < result || *edge == -1) {
            result = d;
            *edge = int32_t(i);
            *footX = fx;
            *footY = fy;
        }
    }
    return result;
}

}  // namespace tavu
