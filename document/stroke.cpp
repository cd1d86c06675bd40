/*
 * Turns offered pen samples into a kept list of points and computes what is drawn from it. In
 * AddPoint a sample is averaged with recent raw ones, compared with the last kept point, thinned
 * and then appended, in that order. The interpolation and smoothing methods clamp their indices,
 * so neighbours can be asked for past either end, but the list must not be empty. The whole-stroke
 * passes rewrite the kept points and leave the raw samples alone.
 */
#include "document/stroke.h"

#include <algorithm>
#include <cmath>

#include "image/random_unit.h"
#include "image/time_ms.h"

namespace tavu {

void TStrokePoint::Clamp() {
    pressure = std::clamp(pressure, 0.0, 1.0);
    twist = std::clamp(twist, 0.0, 1.0);
    azimuth = std::clamp(azimuth, 0.0, 1.0);
    altitude = std::clamp(altitude, -1.0, 1.0);
}

double StrokeAngle(const CVector2<double>& a, const CVector2<double>& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    return std::atan2(dy, dx);
}

void CStroke::Assign(const CStroke& other) {
    if (this == &other) return;
    points = other.points;
    correction = other.correction;
    minInterval = other.minInterval;
    minDistance = other.minDistance;
    keepDuplicates = other.keepDuplicates;
    curve = other.curve;
    smoothLive = other.smoothLive;
}

void CStroke::Clear() {
    bounds.Clear();
    // Swapping with an empty vector gives the memory back, which clear() does not promise.
    std::vector<TStrokePoint>().swap(points);
    std::vector<TStrokePoint>().swap(raw);
}

// With correction on, a rejected sample still stays in raw and weighs in later averages, and point
// keeps its averaged values. force overrides the thinning only, not the duplicate test.
bool CStroke::AddPoint(TStrokePoint& point, double zoom, bool force, bool seedStart) {
    if (correction > 0) {
        raw.push_back(point);
        if (raw.size() > size_t(correction) + 1) raw.erase(raw.begin());
        double sx = 0.0, sy = 0.0, sp = 0.0;
        for (const TStrokePoint& p : raw) {
            sx += p.pos.x;
            sy += p.pos.y;
            sp += p.pressure;
        }
        const double n = double(raw.size());
        point.pos.x = sx / n;
        point.pos.y = sy / n;
        point.pressure = sp / n;
    }
    const size_t n = points.size();
    if (n > 0 && !keepDuplicates) {
        const TStrokePoint& last = points.back();
        if (last.pos.x == point.pos.x && last.pos.y == point.pos.y) return false;
    }
    // Thinning starts once eight points are kept; a seeded start already supplies seven of them.
    if (n >= 8) {
        const TStrokePoint& last = points.back();
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
        const uint32_t elapsed = GetTimeMs() - last.time;
        const double d = VectorLength(point.pos.x - last.pos.x, point.pos.y - last.pos.y) * zoom;
        const bool admitted = elapsed >= minInterval || d >= minDistance;
        if (!admitted && !force) return false;
    }
    points.push_back(point);
    if (seedStart && n == 0) points.insert(points.end(), 6, point);
    return true;
}

TStrokePoint CStroke::GetExtendedPoint(int32_t i) const {
    const int32_t count = Count();
    if (i >= 0 && i < count) return points[size_t(i)];
    // A turn needs two segments, so a shorter stroke repeats its end point instead.
    if (count < 3) {
        TStrokePoint p = i < 0 ? points.front() : points.back();
        p.Clamp();
        return p;
    }
    const TStrokePoint *a, *b, *c;
    int32_t k;
    // a, b, c run towards the end being extended, so the same formulas serve both ends. k counts
    // the steps beyond c: with 4 points, index 5 and index -2 both give 2.
    if (i >= count) {
        a = &points[size_t(count - 3)];
        b = &points[size_t(count - 2)];
        c = &points[size_t(count - 1)];
        k = i - count + 1;
    } else {
        c = &points[0];
        b = &points[1];
        a = &points[2];
        k = -i;
    }
    const double theta1 = StrokeAngle(b->pos, a->pos);
    const double theta2 = StrokeAngle(c->pos, b->pos);
    // This can be off by a full turn when the angles straddle pi; j is whole, so the sines and
    // cosines below come out the same.
    const double turn = theta2 - theta1;
    const double step = 0.4 * VectorLength(c->pos.x - b->pos.x, c->pos.y - b->pos.y);
    TStrokePoint p = *c;
    for (int32_t j = 1; j <= k; ++j) {
        p.pos.x += step * std::cos(theta2 + j * turn);
        p.pos.y += step * std::sin(theta2 + j * turn);
    }
    p.pressure = c->pressure + (c->pressure - b->pressure) * k;
    p.twist = c->twist + (c->twist - b->twist) * k;
    p.altitude = c->altitude + (c->altitude - b->altitude) * k;
    p.azimuth = c->azimuth + (c->azimuth - b->azimuth) * k;
    // Before the start the difference is negative and wraps, and the sum wraps back: times 100 for
    // c and 110 for b give 80 at k = 2.
    p.time = c->time + (c->time - b->time) * uint32_t(k);
    p.Clamp();
    return p;
}

// From the last point on, both indices clamp to the same point, so the length is 0 and t has no
// effect.
bool CStroke::InterpolateLinear(int32_t i, double t, double* x, double* y, double* pressure,
                                double* length) const {
    const TStrokePoint& p = points[size_t(ClampIndex(i))];
    const TStrokePoint& q = points[size_t(ClampIndex(i + 1))];
    *x = p.pos.x + (q.pos.x - p.pos.x) * t;
    *y = p.pos.y + (q.pos.y - p.pos.y) * t;
    *pressure = p.pressure + (q.pressure - p.pressure) * t;
    *length = VectorLength(q.pos.x - p.pos.x, q.pos.y - p.pos.y);
    return true;
}

namespace {

double Cubic(double c0, double c1, double c2, double c3, double t) {
    const double u = 1.0 - t;
    const double a = u * u * u * c0;
    const double b = 3.0 * u * u * t * c1;
    const double c = 3.0 * u * t * t * c2;
    const double d = t * t * t * c3;
    return a + b + c + d;
}

}  // namespace

// The inner control points lie 0.2 of the vector between a point's two neighbours away from it, on
// both sides alike, so adjoining segments meet without a corner. For x of 0, 10, 20, 40 and i = 1
// the cubic gets 10, 14, 14, 20. Pressure is linear and cannot overshoot; the length is the
// chord's.
bool CStroke::InterpolateCurve(int32_t i, double t, double* x, double* y, double* pressure, double* length) const {
    const TStrokePoint& p0 = points[size_t(ClampIndex(i - 1))];
    const TStrokePoint& p1 = points[size_t(ClampIndex(i))];
    const TStrokePoint& p2 = points[size_t(ClampIndex(i + 1))];
    const TStrokePoint& p3 = points[size_t(ClampIndex(i + 2))];
    *x = Cubic(p1.pos.x, p1.pos.x + 0.2 * (p2.pos.x - p0.pos.x), p2.pos.x - 0.2 * (p3.pos.x - p1.pos.x), p2.pos.x, t);
    *y = Cubic(p1.pos.y, p1.pos.y + 0.2 * (p2.pos.y - p0.pos.y), p2.pos.y - 0.2 * (p3.pos.y - p1.pos.y), p2.pos.y, t);
    *pressure = p1.pressure + (p2.pressure - p1.pressure) * t;
    *length = VectorLength(p2.pos.x - p1.pos.x, p2.pos.y - p1.pos.y);
    return true;
}

TStrokePoint CStroke::SmoothedPoint(int32_t i) const {
    const TStrokePoint& a = GetPointRef(i - 1);
    const TStrokePoint& b = GetPointRef(i);
    const TStrokePoint& c = GetPointRef(i + 1);
    TStrokePoint p = b;
    p.pos.x = (a.pos.x + b.pos.x + c.pos.x) / 3.0;
    p.pos.y = (a.pos.y + b.pos.y + c.pos.y) / 3.0;
    p.pressure = (a.pressure + b.pressure + c.pressure) / 3.0;
    return p;
}

TStrokePoint CStroke::NeighbourMidpoint(int32_t i) const {
    const TStrokePoint& a = GetPointRef(i - 1);
    const TStrokePoint& c = GetPointRef(i + 1);
    TStrokePoint p = GetPointRef(i);
    p.pos.x = (a.pos.x + c.pos.x) / 2.0;
    p.pos.y = (a.pos.y + c.pos.y) / 2.0;
    p.pressure = (a.pressure + c.pressure) / 2.0;
    return p;
}

// Writes in place, so smoothing point i + 1 afterwards reads the already smoothed point i.
void CStroke::SmoothPointAt(int32_t i) {
    if (points.empty()) return;
    PointAt(i) = SmoothedPoint(i);
}

// The copy keeps the original neighbours readable: x of 0, 3, 9 becomes 1, 4, 7, where working in
// place would make the second 13/3.
void CStroke::SmoothAll() {
    CStroke copy;
    copy.Assign(*this);
    for (int32_t i = 0; i < Count(); ++i) points[size_t(i)] = copy.SmoothedPoint(i);
}

void CStroke::SmoothAllNeighbours() {
    CStroke copy;
    copy.Assign(*this);
    for (int32_t i = 0; i < Count(); ++i) points[size_t(i)] = copy.NeighbourMidpoint(i);
}

void CStroke::TaperPressure() {
    const int32_t n = Count();
    if (n < 5) return;
    for (int32_t i = 0; i < n; ++i) {
        double f = double(i) / n;
        // Without this the last of 10 points would get (1 - 0.9) * 2.5 = 0.25 instead of 0.
        if (i == 0 || i == n - 1) f = 0.0;
        double p = 1.0;
        if (f < 0.4) p = f * 2.5;
        if (f > 0.6) p = (1.0 - f) * 2.5;
        points[size_t(i)].pressure = std::clamp(p, 0.0, 1.0);
    }
}

void CStroke::RandomizePressure() {
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i) {
        double p;
        // Two points at each end take the lighter range, so a stroke of four or fewer gets it
        // throughout.
        if (i < 2 || i >= n - 2) {
            p = RandomUnit() * 0.3 + 0.2;
        } else {
            p = RandomUnit() * 0.7 + 0.3;
        }
        points[size_t(i)].pressure = std::clamp(p, 0.0, 1.0);
    }
}

}  // namespace tavu
