/*
 * Builds each primitive in the same order: the old outline is dropped, the points are computed
 * from the centre or from the segment's unit normal, and a finiteness check decides the answer.
 * Arguments are not tested up front, because a NaN or an overflow carries through the arithmetic
 * into the points and is caught there. Until then the bounded sample counts keep loops and
 * allocations small, whatever the sizes passed in.
 */
#include "vector/shape.h"

#include <cmath>
#include <numbers>

#include "vector/point_transforms.h"
#include "vector/sample_count.h"
#include "vector/segment_normal.h"

namespace tavu {

namespace {

// The makers start from an empty list that gives its storage back, as a fresh outline would.
void Reset(std::vector<CVector2<double>>& points) {
    // Swapping with a temporary frees the storage, whereas clear() would keep the capacity of the
    // largest outline built so far.
    std::vector<CVector2<double>>().swap(points);
}

}  // namespace

bool CShape::KeepIfFinite() {
    if (AllPointsFinite(points)) return true;
    Reset(points);
    return false;
}

bool CShape::MakeRect(double cx, double cy, double w, double h, double angle) {
    Reset(points);
    const double L = cx - w / 2, R = cx + w / 2, T = cy - h / 2, B = cy + h / 2;
    points = {{L, T}, {R, T}, {R, B}, {L, B}};
    RotatePointsAbout(points, cx, cy, angle);
    return KeepIfFinite();
}

bool CShape::MakeRectWithMidpoints(double cx, double cy, double w, double h, double angle) {
    Reset(points);
    const double L = cx - w / 2, R = cx + w / 2, T = cy - h / 2, B = cy + h / 2;
    points = {{L, T}, {cx, T}, {R, T}, {R, cy}, {R, B}, {cx, B}, {L, B}, {L, cy}};
    RotatePointsAbout(points, cx, cy, angle);
    return KeepIfFinite();
}

bool CShape::MakeRoundRect(double cx, double cy, double w, double h, double angle, double rate) {
    Reset(points);
    const double L = cx - w / 2, R = cx + w / 2, T = cy - h / 2, B = cy + h / 2;
    const double hw = w / 2, hh = h / 2;
    const double r = (hh < hw ? hh : hw) * rate;
    const double q = 2 * std::numbers::pi * r * 0.25;
    // One step per 8 pixels of the quarter arc q. With w = 800, h = 400 and rate 1, r is 200, q
    // about 314.2 and n 39; a small r is raised to 16 steps.
    const int32_t n = ClampSampleCount(q * 0.125, 16, 256);
    // Four corners of n - 1 inner points plus the 8 arc ends: 4n + 4.
    points.reserve(size_t(4) * n + 4);
    points.push_back({L + r, T});
    points.push_back({R - r, T});
    // Runs from 1 to n - 1, since both ends of the arc are pushed separately and would otherwise
    // appear twice.
    for (int32_t i = 1; i < n; ++i) {
        const double t = (double(i) / n) * kQuarterTurn;
        points.push_back({R - r + r * std::sin(t), T + r - r * std::cos(t)});
    }
    points.push_back({R, T + r});
    points.push_back({R, B - r});
    for (int32_t i = 1; i < n; ++i) {
        const double t = (double(i) / n) * kQuarterTurn;
        points.push_back({R - r + r * std::cos(t), B - r + r * std::sin(t)});
    }
    points.push_back({R - r, B});
    points.push_back({L + r, B});
    for (int32_t i = 1; i < n; ++i) {
        const double t = (double(i) / n) * kQuarterTurn;
        points.push_back({L + r - r * std::sin(t), B - r + r * std::cos(t)});
    }
    points.push_back({L, B - r});
    points.push_back({L, T + r});
    for (int32_t i = 1; i < n; ++i) {
        const double t = (double(i) / n) * kQuarterTurn;
        points.push_back({L + r - r * std::cos(t), T + r - r * std::sin(t)});
    }
    RotatePointsAbout(points, cx, cy, angle);
    return KeepIfFinite();
}

bool CShape::MakeEllipse(double cx, double cy, double w, double h, double angle) {
    Reset(points);
    const double rx = w * 0.5, ry = h * 0.5;
    const double m = ry > rx ? ry : rx;
    // One point per 8 pixels round a circle of the larger half-axis: half-axes of 100 and 40 give
    // 628.3 / 8, so 78 points.
    const int32_t n = ClampSampleCount(m * (2 * std::numbers::pi) * 0.125, 32, 512);
    const double c = std::cos(angle), s = std::sin(angle);
    points.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        // i stops short of n, where t would be a full turn and repeat the first point.
        const double t = (double(i) / n) * 2 * std::numbers::pi;
        const double px = rx * std::cos(t), py = ry * std::sin(t);
        points.push_back({px * c - py * s + cx, px * s + py * c + cy});
    }
    return KeepIfFinite();
}

int32_t CShape::MakeStar(double cx, double cy, double radius, double ratio, int32_t count) {
    Reset(points);
    if (count <= 0) return 0;
    // Capped before 2 * count is formed, so the product cannot overflow and the reserve stays
    // small.
    if (count > kMaxStarCount) count = kMaxStarCount;
    const double step = (2 * std::numbers::pi) / count;
    points.reserve(size_t(2) * count);
    for (int32_t i = 0; i < 2 * count; ++i) {
        // The integer division gives a tip and the inner point after it the same base angle; the
        // inner one then adds half a step. With count 5 the step is 72 degrees, so i = 3 lies at
        // 72 + 36 = 108.
        double a = step * (i / 2);
        double r = radius;
        if (i & 1) {
            a = a + step * 0.5;
            r = radius * ratio;
        }
        // Angle 0 points along +x; a quarter turn back puts the first tip at -y, which is up on
        // screen.
        a = a - kQuarterTurn;
        points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return KeepIfFinite() ? int32_t(points.size()) : 0;
}

bool CShape::MakeTaperedSegment(double x0, double y0, double hw0, double x1, double y1, double hw1) {
    Reset(points);
    const CVector2<double> N = SegmentNormal({x0, y0}, {x1, y1});
    // Both start corners come first, then the end corners in the opposite order, so the sides do
    // not cross. From (0, 0) to (10, 0) the normal is about (0, 1), and half widths 2 and 1 give
    // (0, 2), (0, -2), (10, -1), (10, 1).
    points = {{x0 + hw0 * N.x, y0 + hw0 * N.y},
              {x0 - hw0 * N.x, y0 - hw0 * N.y},
              {x1 - hw1 * N.x, y1 - hw1 * N.y},
              {x1 + hw1 * N.x, y1 + hw1 * N.y}};
    return KeepIfFinite();
}

bool CShape::MakeWideSegment(double x0, double y0, double x1, double y1, double hw) {
    Reset(points);
    const CVector2<double> N = SegmentNormal({x0, y0}, {x1, y1});
    points = {{x0 + hw * N.x, y0 + hw * N.y}, {x0 - hw * N.x, y0 - hw * N.y}, {x1, y1}};
    return KeepIfFinite();
}

bool CShape::MakeDiamond(double x0, double y0, double x1, double y1, double hw, double f) {
    Reset(points);
    const CVector2<double> N = SegmentNormal({x0, y0}, {x1, y1});
    // f is not clamped: 0.25 puts the widest point a quarter of the way along, and values outside
    // 0 to 1 put it beyond an end.
    const double mx = x0 + f * (x1 - x0), my = y0 + f * (y1 - y0);
    points = {{x0, y0}, {mx + hw * N.x, my + hw * N.y}, {x1, y1}, {mx - hw * N.x, my - hw * N.y}};
    return KeepIfFinite();
}

}  // namespace tavu
