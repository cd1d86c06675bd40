#include "filters/line_effect.h"

#include <algorithm>
#include <cmath>

#include "filters/thin_lines.h"
#include "image/poly_fill_tiles8.h"
#include "image/random_unit.h"
#include "image/safe_math.h"
#include "vector/shape.h"
#include "vector/shape_fill_tiles.h"

namespace tavu {

namespace {

// Beyond any canvas: a count this large comes only from settings no dialog gives.
constexpr double kMaxStrokes = 1e7;

bool Culled(const NRECT& cull, double px, double py, double qx, double qy) {
    if (cull.IsEmpty()) return false;
    const double left = cull.x, top = cull.y, right = double(cull.Right()), bottom = double(cull.Bottom());
    return (px < left && qx < left) || (px > right && qx > right) || (py < top && qy < top) ||
           (py > bottom && qy > bottom);
}

void MakeOutline(CShape* shape, TStrokeOutline outline, double px, double py, double qx, double qy, double w,
                 double centre) {
    switch (outline) {
        case TStrokeOutline::Wedge: shape->MakeWideSegment(px, py, qx, qy, w); break;
        case TStrokeOutline::WedgeReverse: shape->MakeWideSegment(qx, qy, px, py, w); break;
        case TStrokeOutline::Bar: shape->MakeTaperedSegment(px, py, w, qx, qy, w); break;
        case TStrokeOutline::Diamond: shape->MakeDiamond(px, py, qx, qy, w, centre); break;
    }
}

}  // namespace

void UpdateMaxDistance(const TLineEffectParam&, double px, double py, double qx, double qy, double* maximum) {
    const double dx = qx - px, dy = qy - py;
    const double sq = dx * dx + dy * dy;
    const double d = sq == 0.0 ? 0.0 : std::sqrt(sq);
    if (*maximum < d) *maximum = d;
}

double FarthestCornerDistance(const TLineEffectParam& param, const NRECT& extent, double cx, double cy) {
    const double x0 = extent.x, y0 = extent.y, x1 = double(extent.Right()), y1 = double(extent.Bottom());
    double r = 0;
    UpdateMaxDistance(param, cx, cy, x0, y0, &r);
    UpdateMaxDistance(param, cx, cy, x1, y0, &r);
    UpdateMaxDistance(param, cx, cy, x0, y1, &r);
    UpdateMaxDistance(param, cx, cy, x1, y1, &r);
    return r;
}

NRECT LineEffectExtent(const TLineEffectParam& param, const NRECT& extent) {
    return param.mask ? param.mask->GetPixelBounds() : extent;
}

void MoveByLayerOffset(TLineEffectParam& param, double* cx, double* cy) {
    *cx -= param.offsetX;
    *cy -= param.offsetY;
    if (!param.cullRect.IsEmpty()) {
        param.cullRect.x -= param.offsetX;
        param.cullRect.y -= param.offsetY;
    }
}

double StrokeCount(const TLineEffectParam& param, double pathLength) {
    if (!(param.halfWidth > 0)) return 0;
    const double n = pathLength / param.halfWidth * param.density;
    if (!std::isfinite(n) || n <= 0) return 0;
    return std::min(n, kMaxStrokes);
}

double NextStrokeHalfWidth(const TLineEffectParam& param, double scale) {
    return (RandomUnit() * 3 * param.widthJitter + 1) * (scale * param.halfWidth);
}

void DrawLineEffectStroke(const TLineEffectParam& param, const NRECT& cull, double scale, double px, double py,
                          double qx, double qy, double w, TStrokeOutline outline, double centre, int64_t i,
                          double count) {
    if (Culled(cull, px, py, qx, qy)) return;
    px *= scale;
    py *= scale;
    qx *= scale;
    qy *= scale;
    CShape shape;
    if (!param.thinLines) MakeOutline(&shape, outline, px, py, qx, qy, w, centre);
    TPolyFillParam fill;
    fill.fractional = fill.subRows = param.antiAlias;
    if (param.target32) {
        if (param.thinLines)
            DrawThinLine32(param.target32, TruncToInt32(px), TruncToInt32(py), TruncToInt32(qx), TruncToInt32(qy),
                           param.colour, 255);
        else
            FillShapeTiles32(param.target32, shape, param.colour, 255, fill);
    }
    if (param.target8) {
        if (param.thinLines)
            DrawThinLine8(param.target8, TruncToInt32(px), TruncToInt32(py), TruncToInt32(qx), TruncToInt32(qy),
                          param.value8, 255);
        else
            FillPolygonTiles8(param.target8, shape.points, param.value8, 255, fill);
    }
    if (param.target1) {
        if (param.thinLines)
            DrawThinLine1(param.target1, px, py, qx, qy, param.value1, 255);
        else
            FillShapeTiles1(param.target1, shape, param.value1, 255, fill);
    }
    ReportProgressStep(param.progress, int32_t(std::min<int64_t>(i, INT32_MAX)), TruncToInt32(count));
}

}  // namespace tavu
