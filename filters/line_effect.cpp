/*
 * Supplies the parts for drawing many strokes: how far they must reach, how many to draw, how wide
 * each is, and the drawing of one. A stroke is culled in unscaled coordinates, scaled, shaped into
 * an outline unless thin lines are asked for, optionally cut to the culling rectangle, and drawn
 * into whichever targets the record names. Widths are handed over already scaled, while end points
 * are not.
 */
#include "filters/line_effect.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Drops a segment only when both ends lie beyond the same side, so one that passes a corner
// diagonally is kept although it may miss the rectangle. An empty rectangle culls nothing. The
// stroke's width is not considered.
bool Culled(const NRECT& cull, double px, double py, double qx, double qy) {
    if (cull.IsEmpty()) return false;
    const double left = cull.x, top = cull.y, right = double(cull.Right()), bottom = double(cull.Bottom());
    return (px < left && qx < left) || (px > right && qx > right) || (py < top && qy < top) ||
           (py > bottom && qy > bottom);
}

// A rectangle of the target to cut strokes to.
struct TClip {
    double x0, y0, x1, y1;
};

// The culling rectangle at the scale, two pixels wider each way than what it shows, so that the
// cut edges change no pixel inside it.
TClip ClipOf(const NRECT& cull, double scale) {
    return {cull.x * scale - 2, cull.y * scale - 2, double(cull.Right()) * scale + 2, double(cull.Bottom()) * scale + 2};
}

// The convex outline cut to the rectangle, one side after the other (Sutherland and Hodgman).
void ClipOutline(const TClip& c, std::vector<CVector2<double>>* points) {
    using P = CVector2<double>;
    const auto cutSide = [points](auto inside, auto cross) {
        // The current points are moved out so that the list can be rebuilt in place for the next
        // side.
        const std::vector<P> in = std::move(*points);
        points->clear();
        for (size_t i = 0; i < in.size(); ++i) {
            // The point before b; for i = 0 it is the last one, which closes the outline.
            const P& a = in[(i + in.size() - 1) % in.size()];
            const P& b = in[i];
            if (inside(b)) {
                // A crossing is computed only when a and b lie on different sides of the line, so
                // their coordinates differ and the division in `cross` cannot be by 0.
                if (!inside(a)) points->push_back(cross(a, b));
                points->push_back(b);
            } else if (inside(a)) {
                points->push_back(cross(a, b));
            }
        }
    };
    const auto atX = [](double x) {
        return [x](const P& a, const P& b) { return P(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
    };
    const auto atY = [](double y) {
        return [y](const P& a, const P& b) { return P(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
    };
    // Each cut works on the result of the one before. An outline wholly outside ends up with no
    // points, and further cuts leave it empty.
    cutSide([&](const P& p) { return p.x >= c.x0; }, atX(c.x0));
    cutSide([&](const P& p) { return p.x <= c.x1; }, atX(c.x1));
    cutSide([&](const P& p) { return p.y >= c.y0; }, atY(c.y0));
    cutSide([&](const P& p) { return p.y <= c.y1; }, atY(c.y1));
}

// The segment cut to the rectangle (Liang and Barsky); false when nothing of it is inside.
bool ClipSegment(const TClip& c, double* px, double* py, double* qx, double* qy) {
    const double dx = *qx - *px, dy = *qy - *py;
    double t0 = 0, t1 = 1;
    // One entry per side: left, right, top, bottom. q is the distance from the start to that side,
    // negative when the start is outside; p is how fast the segment approaches it.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*px - c.x0, c.x1 - *px, *py - c.y0, c.y1 - *py};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: it is either outside for its whole length or not limited by this
        // side.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Negative p means the segment is entering and moves the start; positive means it is
        // leaving and moves the end. From x = -5 to 15 against 0 to 10, t0 = 0.25 and t1 = 0.75,
        // which gives the ends 0 and 10.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    // The far end is worked out first, because it is measured from the start point that is moved
    // after it.
    if (t0 > t1) return false;
    *qx = *px + t1 * dx;
    *qy = *py + t1 * dy;
    *px += t0 * dx;
    *py += t0 * dy;
    return true;
}

// The stroke's outline (or, for thin lines, its ends) drawn into the record's target.
void DrawStroke(const TLineEffectParam& param, const CShape& shape, double px, double py, double qx, double qy) {
    // The three targets are independent, and each one that is set receives the stroke.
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
    // Thin lines here get the ends as doubles, while the two targets above get them truncated to
    // whole pixels.
    if (param.target1) {
        if (param.thinLines)
            DrawThinLine1(param.target1, px, py, qx, qy, param.value1, 255);
        else
            FillShapeTiles1(param.target1, shape, param.value1, 255, fill);
    }
}

// The reversed wedge is the same shape with its ends swapped, and a bar is a tapered segment with
// equal widths. Only the diamond uses `centre`.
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

// Only ever raises the maximum, so the caller sets its starting value and can feed in any number
// of segments.
void UpdateMaxDistance(const TLineEffectParam&, double px, double py, double qx, double qy, double* maximum) {
    const double dx = qx - px, dy = qy - py;
    const double sq = dx * dx + dy * dy;
    const double d = sq == 0.0 ? 0.0 : std::sqrt(sq);
    if (*maximum < d) *maximum = d;
}

// The point of a rectangle farthest from any position is a corner, so four distances are enough:
// from (30, 40) in a 100 by 100 extent at the origin it is (100, 100), about 92.2 away.
double FarthestCornerDistance(const TLineEffectParam& param, const NRECT& extent, double cx, double cy) {
    const double x0 = extent.x, y0 = extent.y, x1 = double(extent.Right()), y1 = double(extent.Bottom());
    double r = 0;
    UpdateMaxDistance(param, cx, cy, x0, y0, &r);
    UpdateMaxDistance(param, cx, cy, x1, y0, &r);
    UpdateMaxDistance(param, cx, cy, x0, y1, &r);
    UpdateMaxDistance(param, cx, cy, x1, y1, &r);
    return r;
}

// A mask's pixel bounds replace the given extent; they are not intersected with it.
NRECT LineEffectExtent(const TLineEffectParam& param, const NRECT& extent) {
    return param.mask ? param.mask->GetPixelBounds() : extent;
}

// Changes the caller's record, so a second call on the same record would shift the rectangle
// twice. An empty rectangle stays as it is, since it means no culling.
void MoveByLayerOffset(TLineEffectParam& param, double* cx, double* cy) {
    *cx -= param.offsetX;
    *cy -= param.offsetY;
    if (!param.cullRect.IsEmpty()) {
        param.cullRect.x -= param.offsetX;
        param.cullRect.y -= param.offsetY;
    }
}

double StrokeCount(const TLineEffectParam& param, double pathLength) {
    // Written as a negation so that NaN is refused along with 0 and negative widths.
    if (!(param.halfWidth > 0)) return 0;
    // A path of 1000 with half-width 2 and density 0.5 gives 250 strokes.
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
    // Tested before scaling, as `cull` is in unscaled coordinates. A culled stroke reports no
    // progress.
    if (Culled(cull, px, py, qx, qy)) return;
    px *= scale;
    py *= scale;
    qx *= scale;
    qy *= scale;
    CShape shape;
    if (!param.thinLines) MakeOutline(&shape, outline, px, py, qx, qy, w, centre);
    bool inside = true;
    // Cut to the rectangle itself: the one strokes are culled by may be grown to keep wide ones.
    if (param.clipToCull && !param.cullRect.IsEmpty()) {
        const TClip clip = ClipOf(param.cullRect, scale);
        if (param.thinLines) {
            inside = ClipSegment(clip, &px, &py, &qx, &qy);
        } else {
            ClipOutline(clip, &shape.points);
            // Fewer than three points enclose no area.
            inside = shape.points.size() >= 3;
        }
    }
    if (inside) DrawStroke(param, shape, px, py, qx, qy);
    // Strokes cut away entirely still count here; the index is held at INT32_MAX to fit the
    // parameter.
    ReportProgressStep(param.progress, int32_t(std::min<int64_t>(i, INT32_MAX)), TruncToInt32(count));
}

}  // namespace tavu
