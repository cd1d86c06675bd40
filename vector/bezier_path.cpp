/*
 * Keeps each segment as two cubics at the same index, one in x_ and one in y_, and turns them into
 * point lists. The drawing operators refuse bad numbers before touching anything, then share one
 * append step that also moves the pen, so the next operator continues from there. Transforms
 * rewrite the stored control values in place. Flattening measures each segment to choose a step
 * count, then adds its samples to a list that earlier segments may already have started.
 */
#include "vector/bezier_path.h"

#include <cmath>

#include "image/safe_math.h"
#include "vector/sample_count.h"

namespace tavu {

namespace {

bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

void CBezierPath::Clear() {
    x_.clear();
    y_.clear();
    moveFlags_.clear();
    sampling_ = 0;
}

bool CBezierPath::MoveTo(double x, double y) {
    if (!Finite(x, y)) return false;
    penX_ = x;
    penY_ = y;
    return true;
}

void CBezierPath::AppendOperator(double x0, double x1, double x2, double x3, double y0, double y1, double y2,
                                 double y3, bool move) {
    // Growing all lists first makes back() the new segment in both coordinates.
    AppendSegment(move);
    x_.back().Set(x0, x1, x2, x3);
    y_.back().Set(y0, y1, y2, y3);
    penX_ = x3;
    penY_ = y3;
}

bool CBezierPath::StartSubpath(double x, double y) {
    if (!Finite(x, y)) return false;
    AppendOperator(x, x, x, x, y, y, y, y, true);
    return true;
}

bool CBezierPath::LineTo(double x, double y) {
    if (!Finite(x, y)) return false;
    // With both handles on the end points the line is straight but not evenly paced: from 0 to 10,
    // t = 0.25 lands at 1.5625, not 2.5.
    AppendOperator(penX_, penX_, x, x, penY_, penY_, y, y, false);
    return true;
}

bool CBezierPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!Finite(x1, y1) || !Finite(x2, y2) || !Finite(x3, y3)) return false;
    AppendOperator(penX_, x1, x2, x3, penY_, y1, y2, y3, false);
    return true;
}

bool CBezierPath::CurveToV(double x2, double y2, double x3, double y3) {
    if (!Finite(x2, y2) || !Finite(x3, y3)) return false;
    AppendOperator(penX_, penX_, x2, x3, penY_, penY_, y2, y3, false);
    return true;
}

bool CBezierPath::CurveToY(double x1, double y1, double x3, double y3) {
    if (!Finite(x1, y1) || !Finite(x3, y3)) return false;
    AppendOperator(penX_, x1, x3, x3, penY_, y1, y3, y3, false);
    return true;
}

void CBezierPath::AppendSegment(bool move) {
    x_.emplace_back();
    y_.emplace_back();
    moveFlags_.push_back(move);
}

void CBezierPath::SetSegmentCount(int32_t n) {
    // A negative count would turn into a huge size_t in the resizes below.
    if (n < 0) n = 0;
    x_.resize(size_t(n));
    y_.resize(size_t(n));
}

CBezier* CBezierPath::SegmentX(int32_t i) {
    return i >= 0 && i < SegmentCount() ? &x_[size_t(i)] : nullptr;
}
CBezier* CBezierPath::SegmentY(int32_t i) {
    return i >= 0 && i < SegmentCount() ? &y_[size_t(i)] : nullptr;
}
const CBezier* CBezierPath::SegmentX(int32_t i) const {
    return i >= 0 && i < SegmentCount() ? &x_[size_t(i)] : nullptr;
}
const CBezier* CBezierPath::SegmentY(int32_t i) const {
    return i >= 0 && i < SegmentCount() ? &y_[size_t(i)] : nullptr;
}

bool CBezierPath::PointAt(int32_t i, double t, double* x, double* y) const {
    if (i < 0 || i >= SegmentCount()) return false;
    *x = x_[size_t(i)].Evaluate(t);
    *y = y_[size_t(i)].Evaluate(t);
    return true;
}

double CBezierPath::SegmentArcLength(int32_t i, int32_t steps) const {
    if (i < 0 || i >= SegmentCount()) return 0;
    return BezierArcLength(x_[size_t(i)], y_[size_t(i)], steps);
}

NRECT CBezierPath::SegmentBounds(int32_t i) const {
    const CBezier& x = x_[size_t(i)];
    const CBezier& y = y_[size_t(i)];
    NRECT r;
    // Control values -2.7, 0, 0 and 4.9 become -2, 0, 0 and 4; each counts as a whole pixel, so
    // the box starts at -2 and is 7 wide.
    r.UnionPoint(TruncToInt32(x.p0), TruncToInt32(y.p0));
    r.UnionPoint(TruncToInt32(x.p1), TruncToInt32(y.p1));
    r.UnionPoint(TruncToInt32(x.p2), TruncToInt32(y.p2));
    r.UnionPoint(TruncToInt32(x.p3), TruncToInt32(y.p3));
    return r;
}

bool CBezierPath::HasSubpaths() const {
    for (bool move : moveFlags_) {
        if (move) return true;
    }
    return false;
}

bool CBezierPath::Translate(double dx, double dy) {
    if (!Finite(dx, dy)) return false;
    for (auto& b : x_) b.Offset(dx);
    for (auto& b : y_) b.Offset(dy);
    return true;
}

bool CBezierPath::MoveToCentre() {
    // Without segments the mean would be 0 / 0, a NaN that Translate refuses.
    if (x_.empty()) return true;
    double sx = 0, sy = 0;
    for (const auto& b : x_) sx += b.p0 + b.p1 + b.p2 + b.p3;
    for (const auto& b : y_) sy += b.p0 + b.p1 + b.p2 + b.p3;
    const double count = 4.0 * double(x_.size());
    // Values 22, 26, 30 and 34 have the mean 28 and become -6, -2, 2 and 6. Sums that overflow
    // give a shift that Translate refuses, leaving the path as it was.
    return Translate(-(sx / count), -(sy / count));
}

bool CBezierPath::Scale(double sx, double sy) {
    if (!Finite(sx, sy)) return false;
    for (auto& b : x_) b.Set(b.p0 * sx, b.p1 * sx, b.p2 * sx, b.p3 * sx);
    for (auto& b : y_) b.Set(b.p0 * sy, b.p1 * sy, b.p2 * sy, b.p3 * sy);
    return true;
}

bool CBezierPath::Rotate(double angle) {
    if (!std::isfinite(angle)) return false;
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [c, s](double& x, double& y) {
        // The new x waits in nx because the new y still needs the old x.
        const double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    };
    for (size_t i = 0; i < x_.size(); ++i) {
        CBezier& x = x_[i];
        CBezier& y = y_[i];
        turn(x.p0, y.p0);
        turn(x.p1, y.p1);
        turn(x.p2, y.p2);
        turn(x.p3, y.p3);
    }
    return true;
}

int32_t CBezierPath::SegmentSampleCount(int32_t i) const {
    const double length = BezierArcLength(x_[size_t(i)], y_[size_t(i)], 5);
    int32_t count = 5;
    // The fraction is dropped, so a length of 40.5 gives 4 steps, fewer than the 5 at 40. The
    // limit applies before the tripling below, so mode 1 can reach three times kMaxSegmentSamples.
    if (length > 40) count = ClampSampleCount(length * 0.1, 0, kMaxSegmentSamples);
    if (sampling_ == 1) count *= 3;
    return count;
}

void CBezierPath::AppendSegmentSamples(int32_t i, Points& points) const {
    const CBezier& x = x_[size_t(i)];
    const CBezier& y = y_[size_t(i)];
    // Leaving before the start point is added lets the next finite segment supply it if the list
    // is still empty.
    if (!x.IsFinite() || !y.IsFinite()) return;
    if (points.empty()) points.push_back({x.p0, y.p0});
    if (x.IsStraight() && y.IsStraight()) {
        points.push_back({x.p3, y.p3});
        return;
    }
    const double s = 1.0 / SegmentSampleCount(i);
    // Repeated addition rounds: ten steps of 0.1 reach just under 1, giving ten samples, while
    // eight steps of 0.125 are exact and give seven.
    for (double t = s; t < 1; t += s) points.push_back({x.Evaluate(t), y.Evaluate(t)});
}

int32_t CBezierPath::ToPolyline(Points& points) const {
    const int32_t n = SegmentCount();
    for (int32_t i = 0; i < n; ++i) AppendSegmentSamples(i, points);
    return n;
}

void CBezierPath::ToPolylines(std::vector<Points>& polylines) const {
    polylines.clear();
    polylines.emplace_back();
    const int32_t n = SegmentCount();
    for (int32_t i = 0; i < n; ++i) {
        // A path resized by a builder may have more segments than flags; those count as drawing.
        if (size_t(i) < moveFlags_.size() && moveFlags_[size_t(i)]) {
            // The m segment adds no samples itself; the segment after it finds an empty list and
            // puts its own start point there. Two m segments in a row leave an empty polyline
            // between them.
            polylines.emplace_back();
        } else {
            AppendSegmentSamples(i, polylines.back());
        }
    }
}

}  // namespace tavu
