#include "vector/manga_align.h"

#include <algorithm>
#include <cmath>

#include "image/safe_math.h"

namespace tavu {

void CMangaAlign::SnapPoint(const CMangaAlign* state, const CMangaSystem* settings,
                            const CObjectCanvas* document, double x, double y, double* outX, double* outY) {
    (void)document;
    if (!state || !settings) return;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // Floor rather than truncation, so points left of or above the canvas round the same way as
    // the others instead of moving towards the origin.
    *outX = double(TruncToInt32(std::floor(x + 0.5)));
    *outY = double(TruncToInt32(std::floor(y + 0.5)));
}

namespace {

void FlipCurveAxis(std::vector<CVector2<double>>& points, bool vertical) {
    if (points.size() < 2) return;
    double lo = vertical ? points[0].y : points[0].x, hi = lo;
    for (const auto& p : points) {
        const double v = vertical ? p.y : p.x;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    for (auto& p : points) (vertical ? p.y : p.x) = hi + lo - (vertical ? p.y : p.x);
}

}  // namespace

void CMangaAlign::FlipCurveVertical() {
    if (curvePoints.size() < 2) return;
    FlipCurveAxis(curvePoints, true);
    curveWork = curvePoints;
}

void CMangaAlign::MirrorCurve() {
    if (curvePoints.size() < 2) return;
    FlipCurveAxis(curvePoints, false);
    curveWork = curvePoints;
}

}  // namespace tavu
