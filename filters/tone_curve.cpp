/*
 * Keeps the control points, smooth path and 256-entry table of four curves in step while the mouse
 * edits one of them. The points are the source: an edit changes them, then Update rebuilds path
 * and table. Presses are tested against the path of the last Update, so code that changes points
 * directly must call Update before the next press or Draw. MouseDown starts a drag and MouseMove
 * acts only during one.
 */
#include "filters/tone_curve.h"

#include <algorithm>
#include <cmath>

#include "image/plot_pixel.h"
#include "vector/path_proximity.h"

namespace tavu {

namespace {

constexpr double kReach = 7.0;

}  // namespace

CToneCurveData& CToneCurveData::operator=(const CToneCurveData& other) {
    if (this == &other) return *this;
    points = other.points;
    std::copy(std::begin(other.table), std::end(other.table), table);
    path = other.path;
    return *this;
}

void CToneCurveData::Reset() {
    points = {{0, 0}, {255, 255}};
    for (int32_t i = 0; i < 256; ++i) table[i] = i;
    path.Clear();
    path.MoveTo(0, 0);
    path.LineTo(255, 255);
}

void CToneCurveData::Update() {
    const size_t n = points.size();
    // With fewer than two points the table and path keep their previous contents.
    if (n < 2) return;
    const CVector2<double>& first = points.front();
    const CVector2<double>& last = points.back();
    // The plain diagonal gets exact whole numbers from Reset, with no rounding from evaluating the
    // curve.
    if (n == 2 && first.x == 0 && first.y == 0 && last.x == 255 && last.y == 255) {
        Reset();
        return;
    }
    for (int32_t j = 0; j < 256 && j < first.x; ++j) table[j] = first.y;
    // Also fills the entry at last.x itself, where the loop below stops short. With last.x = 200.5
    // this starts at 200, and the loop then overwrites entry 200 from the curve, so the order
    // matters.
    for (int32_t j = std::max(0, int32_t(last.x)); j < 256; ++j) table[j] = last.y;
    path.Clear();
    path.SetSmoothOpen(points, 1.0);
    for (int32_t j = std::max(0, int32_t(first.x)); j < 256 && j < last.x; ++j) {
        int32_t segment = 0;
        double t = 0, px = 0, py = 0;
        path.ParameterForX(j, &segment, &t);
        if (!path.PointAt(segment, t, &px, &py)) continue;
        table[j] = std::clamp(py, 0.0, 255.0);
    }
}

bool CToneCurveData::HitPoint(double x, double y, int32_t* index) const {
    return NearestPointIndex(points, x, y, index) < kReach;
}

bool CToneCurveData::HitCurve(double x, double y, int32_t* segment, double* t) const {
    return path.NearestPoint(x, y, segment, t) < kReach;
}

void CToneCurve::Reset() {
    dragging = false;
    channel = 0;
    for (CToneCurveData& c : curves) c.Reset();
}

void CToneCurve::MouseDown(double x, double y, int32_t button) {
    CToneCurveData& c = curves[std::clamp(channel, 0, 3)];
    int32_t segment = 0, k = 0;
    double t = 0;
    if (c.HitCurve(x, y, &segment, &t)) {
        if (!c.HitPoint(x, y, &k)) {
            if (button == 0) {
                // Segment k joins points k and k + 1, so a hit on segment 0 inserts at index 1.
                // MouseMove then applies the box rule: a press near the curve but outside 0..255
                // loses its new point at once.
                c.points.insert(c.points.begin() + segment + 1, CVector2<double>(x, y));
                dragging = true;
                draggedPoint = segment + 1;
                MouseMove(x, y);
            }
        } else if (button == 0) {
            dragging = true;
            draggedPoint = k;
            MouseMove(x, y);
        } else if (k != 0 && k != int32_t(c.points.size()) - 1) {
            c.points.erase(c.points.begin() + k);
        }
    }
    // Needed for the removal above, which does not pass through MouseMove.
    c.Update();
}

void CToneCurve::MouseMove(double x, double y) {
    if (!dragging) return;
    CToneCurveData& c = curves[std::clamp(channel, 0, 3)];
    const int32_t i = draggedPoint, last = int32_t(c.points.size()) - 1;
    if (i < 0 || i > last) return;
    const bool inner = i != 0 && i != last;
    if ((x < 0 || x > 255 || y < 0 || y > 255) && inner) {
        // An inner point dragged out of the box is removed; the end points stay and are clamped.
        c.points.erase(c.points.begin() + i);
        c.Update();
        // The index now names the following point, which a continued drag would seize.
        dragging = false;
        return;
    }
    x = std::clamp(x, 0.0, 255.0);
    y = std::max(y, 0.0);
    // Between neighbours at 100 and 150, x stops at trunc(100.1) = 100 on the left and
    // trunc(149.9) = 149 on the right.
    if (i > 0 && x <= c.points[size_t(i - 1)].x) x = std::trunc(c.points[size_t(i - 1)].x + 0.1);
    if (i < last && x >= c.points[size_t(i + 1)].x) x = std::trunc(c.points[size_t(i + 1)].x - 0.1);
    c.points[size_t(i)] = CVector2<double>(x, std::min(y, 255.0));
    c.Update();
}

void CToneCurve::Draw(CImage32* image) const {
    image->Fill(0xFFFFFFFF);
    image->DrawLine(128, 0, 128, 256, 0xFF000000, 32);
    image->DrawLine(0, 128, 256, 128, 0xFF000000, 32);
    const uint32_t colours[4] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (int32_t k = 0; k < 4; ++k) {
        const uint8_t opacity = k == channel ? 255 : 32;
        for (int32_t j = 0; j < 256; ++j) {
            // Picture rows grow downward, so level 200 lands on row 55.
            const int32_t y = std::clamp(int32_t(255 - curves[k].table[j]), 0, 255);
            PlotPixelNormal32(image, j, y, colours[k], opacity);
        }
    }
    const CToneCurveData& c = curves[std::clamp(channel, 0, 3)];
    for (size_t i = 0; i < c.points.size(); ++i) {
        const int32_t X = int32_t(c.points[i].x), Y = int32_t(255 - c.points[i].y);
        image->FillRect(X - 3, Y - 3, 6, 6, 0xFF000000);
        if (i == 0 || i + 1 == c.points.size()) image->FillRect(X - 1, Y - 1, 2, 2, 0xFFFFFFFF);
    }
}

}  // namespace tavu
