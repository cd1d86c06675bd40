/*
 * Turns a path of cubic segments into the outline of a stroke whose width varies along it. Both
 * outline builders walk the segments forwards with points offset to one side, then backwards with
 * the offset's sign reversed, so one list runs round the whole shape. The width at each step comes
 * from a three-value profile over the path or from pressures at the segment ends. Segments outside
 * the clip area are cut to one step, and an outline with a point that is not finite is emptied.
 */
#include "vector/bezier_brush.h"

#include <cmath>

#include "image/safe_math.h"
#include "vector/sample_count.h"
#include "vector/segment_normal.h"

namespace tavu {

namespace {

// Limits to 0..1; NaN gives 0.
double Clamp01(double v) {
    if (!(v > 0)) return 0;
    return v > 1 ? 1 : v;
}

}  // namespace

// The direction is taken from a chord 0.001 of the parameter long, turned by kQuarterTurn and
// scaled to length 1 before the distance is applied.
bool CBezierPath::OffsetPointAt(int32_t i, double t, double distance, double* x, double* y) const {
    auto offset = [&](int32_t seg, double u, double* ox, double* oy) {
        double x0, y0, x1, y1;
        if (!PointAt(seg, u, &x0, &y0) || !PointAt(seg, u + 0.001, &x1, &y1)) return false;
        double dx = x1 - x0, dy = y1 - y0;
        if (u + 0.001 > 1) {
            // Past its end the cubic of a segment whose last handle lies on its end point (a line,
            // or a sharp corner) turns back, which would put this point on the other side and
            // twist the end of the outline; the step that ends here runs the right way.
            double xb, yb;
            PointAt(seg, u - 0.001, &xb, &yb);
            dx = x0 - xb;
            dy = y0 - yb;
        }
        const double c = std::cos(kQuarterTurn), s = std::sin(kQuarterTurn);
        double nx = dx * c - dy * s, ny = dx * s + dy * c;
        const double len = VectorLength(nx, ny);
        // Where the chord has no length the normal stays zero, so the point falls on the path
        // itself.
        if (len != 0) {
            nx /= len;
            ny /= len;
        }
        *ox = x0 + distance * nx;
        *oy = y0 + distance * ny;
        return true;
    };
    if (!offset(i, t, x, y)) return false;
    // At a joint the start of the next segment replaces the point, so the backward walk, which
    // begins each segment at t = 1, uses the same direction there as the forward walk at the next
    // segment's t = 0.
    if (t >= 1 && i + 1 < SegmentCount()) offset(i + 1, t - 1, x, y);
    return true;
}

int32_t CBezierPath::SegmentSampleCountFine(int32_t i, int32_t preset) const {
    const double length = BezierArcLength(x_[size_t(i)], y_[size_t(i)], 5);
    // The preset holds for lengths from 4 to 15. Later lines override earlier ones: a length of 40
    // first gives 40 * 0.2 = 8, then 40 * 0.1 = 4.
    int32_t count = preset;
    if (length < 4) count = 1;
    if (length > 15) count = ClampSampleCount(length * 0.2, 0, kMaxSegmentSamples);
    if (length > 30) count = ClampSampleCount(length * 0.1, 0, kMaxSegmentSamples);
    if (sampling_ == 1) count *= 3;
    return count;
}

double CBezierBrush::WidthProfile(int32_t i, double t, int32_t n, double w0, double w1, double w2) {
    // The position counts segments, not length. For i = 1, t = 0.5 and n = 4 it is 0.375, so u =
    // 0.75 and the width is a quarter of w0 plus three quarters of w1.
    const double g = (i + t) / n;
    double w;
    if (g >= 0.5) {
        const double u = (g - 0.5) * 2;
        w = (1 - u) * w1 + u * w2;
    } else {
        const double u = 2 * g;
        w = (1 - u) * w0 + u * w1;
    }
    return Clamp01(w);
}

double CBezierBrush::Lerp01(double t, double a, double b) {
    return Clamp01((1 - t) * a + t * b);
}

double CBezierBrush::PressureWidth(double halfWidth, double ratio, double p) {
    // The ratio is the share of the width kept at no pressure: with half width 10 and ratio 0.2, p
    // = 0 gives 2, p = 0.5 gives 6 and p = 1 gives 10.
    return (1 - ratio) * halfWidth * p + ratio * halfWidth;
}

int32_t CBezierBrush::ClippedSteps(int32_t i, int32_t steps) const {
    if (clip_.IsEmpty()) return steps;
    // The clip area is a rectangle anywhere, so a caller can grow it beyond the target by the
    // reach of the outline.
    NRECT both;
    both.Intersect(SegmentBounds(i), clip_);
    // One step is kept for a segment out of sight, so the outline stays joined across it.
    return both.IsEmpty() ? 1 : steps;
}

int32_t CBezierBrush::BuildProfileOutline(std::vector<CVector2<double>>& outline, double halfWidth, double w0,
                                          double w1, double w2) const {
    outline.clear();
    if (!std::isfinite(halfWidth) || !std::isfinite(w0) || !std::isfinite(w1) || !std::isfinite(w2)) return 0;
    const int32_t n = SegmentCount();
    CVector2<double> p;
    for (int32_t i = 0; i < n; ++i) {
        int32_t m = ClippedSteps(i, SegmentSampleCount(i));
        const double s = 1.0 / m;
        // The step size is fixed before this extra step. With m = 4 the points lie at 0, 0.25, 0.5
        // and 0.75, and only the last segment adds t = 1; elsewhere the next segment supplies that
        // point.
        if (i == n - 1) ++m;
        double t = 0;
        for (int32_t k = 0; k < m; ++k) {
            const double w = WidthProfile(i, t, n, w0, w1, w2);
            OffsetPointAt(i, t, -halfWidth * w, &p.x, &p.y);
            outline.push_back(p);
            t += s;
        }
    }
    // Back along the other side: u rises while t falls from 1, and segment 0 takes the extra step
    // to reach t = 0.
    for (int32_t i = n - 1; i >= 0; --i) {
        int32_t m = ClippedSteps(i, SegmentSampleCount(i));
        const double s = 1.0 / m;
        if (i == 0) ++m;
        double u = 0;
        for (int32_t k = 0; k < m; ++k) {
            const double t = 1 - u;
            const double w = WidthProfile(i, t, n, w0, w1, w2);
            OffsetPointAt(i, t, halfWidth * w, &p.x, &p.y);
            outline.push_back(p);
            u += s;
        }
    }
    if (!AllPointsFinite(outline)) outline.clear();
    return int32_t(outline.size());
}

int32_t CBezierBrush::BuildPressureOutline(std::vector<CVector2<double>>& outline, double halfWidth,
                                           double ratio, const std::vector<double>& pressures) const {
    const int32_t n = SegmentCount();
    // Each segment reads the pressures at both its ends, so n segments need n + 1 values.
    if (n == 0 || pressures.size() != size_t(n) + 1) return 0;
    if (!std::isfinite(halfWidth) || !std::isfinite(ratio)) return 0;
    outline.clear();
    CVector2<double> p;
    for (int32_t i = 0; i < n; ++i) {
        // Here 3 is the preset for segments of middling length.
        int32_t m = ClippedSteps(i, SegmentSampleCountFine(i, 3));
        const double s = 1.0 / m;
        if (i == n - 1) ++m;
        const double p0 = pressures[size_t(i)], p1 = pressures[size_t(i) + 1];
        double t = 0;
        for (int32_t k = 0; k < m; ++k) {
            const double w = PressureWidth(halfWidth, ratio, Lerp01(t, p0, p1));
            OffsetPointAt(i, t, -w, &p.x, &p.y);
            outline.push_back(p);
            t += s;
        }
    }
    for (int32_t i = n - 1; i >= 0; --i) {
        int32_t m = ClippedSteps(i, SegmentSampleCountFine(i, 3));
        const double s = 1.0 / m;
        if (i == 0) ++m;
        const double p0 = pressures[size_t(i)], p1 = pressures[size_t(i) + 1];
        double u = 0;
        for (int32_t k = 0; k < m; ++k) {
            const double t = 1 - u;
            const double w = PressureWidth(halfWidth, ratio, Lerp01(t, p0, p1));
            OffsetPointAt(i, t, w, &p.x, &p.y);
            outline.push_back(p);
            u += s;
        }
    }
    if (!AllPointsFinite(outline)) outline.clear();
    return int32_t(outline.size());
}

}  // namespace tavu
