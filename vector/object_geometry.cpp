/*
 * Turns an object's stored geometry into the polygons and rings of one drawing.
 * BuildObjectGeometry empties the old caches, then BuildShapes picks a builder by kind and fills
 * either shapePoints or the frame rings, with strokes going through BuildStroke. A drawing for the
 * view then adds the editing outline and copies the finished polygon for picking.
 * AppendDrawnRectangle has to come after BuildObjectGeometry in the same drawing, since the latter
 * clears what was appended before.
 */
#include "vector/object_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "image/safe_math.h"
#include "vector/bezier_brush.h"
#include "vector/bezier_path.h"
#include "vector/manga_vector.h"
#include "vector/point_list_bounds.h"
#include "vector/point_transforms.h"
#include "vector/render_params.h"
#include "vector/shape.h"
#include "vector/shape2.h"

namespace tavu {

namespace {

using Points = std::vector<CVector2<double>>;
using K = TMangaVectorProp;

// The mapping of one drawing: canvas point p goes to ((p + move) * scale + offset).
struct TMapping {
    // The move is in canvas pixels and is scaled with the point; the offset is in target pixels.
    // With move 10, scale 2 and offset 7, x = 5 goes to 37.
    double ox, oy, sx, sy, dx, dy;
    explicit TMapping(const TRenderParams& p)
        : ox(p.offsetX), oy(p.offsetY), sx(p.scaleX), sy(p.scaleY), dx(p.moveX), dy(p.moveY) {}
};

// The object's points mapped into the target.
Points MappedPoints(const Points& points, const TMapping& m) {
    // Works on a copy, so the object's own points stay in canvas pixels.
    Points P = points;
    TransformPoints(P, m.ox, m.oy, m.dx, m.dy, m.sx, m.sy);
    return P;
}

// Frames are never thinner than one target pixel, so a far zoomed-out page keeps its panels.
double FrameWidth(const CMangaVector& o, const TMapping& m) {
    // A width of 2 at scale 0.25 would be 0.5 and becomes 1. A NaN fails the comparison and gives
    // 1 as well.
    const double width = o.prop.lineWidth * m.sx;
    return width >= 1.0 ? width : 1.0;
}

// True when the rectangle (x0, y0)-(x1, y1) shares at least one pixel with (0, 0, w, h).
bool Overlaps(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t w, int64_t h) {
    // The right and bottom edges are exclusive: a box from -5 to 0 only touches the target and
    // does not overlap it.
    return std::min(x1, w) - std::max<int64_t>(x0, 0) > 0 && std::min(y1, h) - std::max<int64_t>(y0, 0) > 0;
}

// Builds the stroke outline into shapePoints; false when the stroke is turned and lies wholly
// above or below the target.
bool BuildStroke(CMangaVector& o, const CImage32& target, const TMapping& m) {
    const double hw = o.prop.lineWidth * m.sx * 0.5;
    NRECT clip;
    clip.Set(0, 0, target.width, target.height);
    const std::vector<CStrokePoint>& sp = o.strokePoints;
    // Only turned strokes take this early exit, and only their height is compared. Points between
    // y -200 and -150 with half width 5 reach down to -145, so the stroke is culled.
    if (o.rot != 0 && !sp.empty()) {
        double lo = (sp[0].y + m.dy) * m.sy + m.oy, hi = lo;
        for (const CStrokePoint& p : sp) {
            const double y = (p.y + m.dy) * m.sy + m.oy;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        if (!(hi + hw >= 0 && target.height >= lo - hw)) return false;
    }
    std::vector<double> pressures;
    Points P;
    pressures.reserve(sp.size());
    P.reserve(sp.size());
    for (const CStrokePoint& p : sp) {
        pressures.push_back(p.pressure);
        P.emplace_back(p.x, p.y);
    }
    TransformPoints(P, m.ox, m.oy, m.dx, m.dy, m.sx, m.sy);
    // Returning true with no polygon means "not culled", so a view drawing still gets its editing
    // outline.
    if (!AllPointsFinite(P) || !std::isfinite(hw)) return true;

    CBezierBrush brush;
    // Segments beyond the target are sampled coarsely, but the outline reaches the half width
    // (and an edge pixel) beyond its curve: only segments farther out than that may be coarse,
    // or the outline inside the target would depend on where the target ends, and drawings in
    // bands would not meet at the seams.
    const int64_t reach = int64_t(std::min(std::ceil(std::fabs(hw)), 1e9)) + 2;
    // The clip box grows by reach on both sides, hence twice in the size: target width 100 and
    // half width 5 give reach 7, a start at -7 and a width of 114. The sums are made in 64 bits
    // and capped to fit the rectangle.
    const int64_t cw = std::min<int64_t>(int64_t(target.width) + 2 * reach, INT32_MAX);
    const int64_t ch = std::min<int64_t>(int64_t(target.height) + 2 * reach, INT32_MAX);
    brush.SetClipRect(NRECT(int32_t(-reach), int32_t(-reach), int32_t(cw), int32_t(ch)));
    // A stroke whose points, grown by the half width, miss the target builds nothing.
    const NRECT b = PointListBounds(P);
    if (b.IsEmpty()) return true;
    const int64_t grow = TruncToInt32(hw);
    if (!Overlaps(b.x - grow, b.y - grow, b.Right() + grow, b.Bottom() + grow, clip.width, clip.height))
        return true;

    std::vector<bool> corners;
    // This call fits the curve and fills corners, so it must come before the widths, which read
    // the flags, and before the outline, which follows the curve.
    brush.SetSmoothOpenCorners(P, 1.0, corners);
    const std::vector<double> widths = StrokeOutlineWidths(pressures, corners, o.prop.pressureWidth);
    brush.BuildPressureOutline(o.shapePoints, hw, o.prop.minWidthRate, widths);
    return true;
}

// Writes culled for strokes only, so the caller must set it to false first. Kinds without a case
// here build nothing.
void BuildShapes(CMangaVector& o, const CImage32& target, const TMapping& m, bool* culled) {
    const int8_t kind = o.prop.kind;
    // The target box of rect and its centre.
    const double X = (o.rect.x + m.dx) * m.sx + m.ox, Y = (o.rect.y + m.dy) * m.sy + m.oy;
    const double W = o.rect.width * m.sx, H = o.rect.height * m.sy;
    // The shapes turn about this centre, taken after mapping: a rect at (10, 10) of 40 by 20 has
    // it at (30, 20) when scale is 1 and nothing is moved.
    const double cx = X + W * 0.5, cy = Y + H * 0.5;
    CShape local;
    switch (kind) {
        case K::kRect:
            if (o.prop.round)
                local.MakeRoundRect(cx, cy, W, H, o.rot, o.prop.roundRate);
            else
                local.MakeRect(cx, cy, W, H, o.rot);
            o.shapePoints = local.points;
            break;
        case K::kEllipse:
            local.MakeEllipse(cx, cy, W, H, o.rot);
            o.shapePoints = local.points;
            break;
        case K::kFrameRect: {
            const double x = o.rect.x + m.dx, y = o.rect.y + m.dy, w = o.rect.width, h = o.rect.height;
            Points corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            // The corners already include the move, so zeros are passed for it; otherwise a drag
            // would count twice.
            TransformPoints(corners, m.ox, m.oy, 0, 0, m.sx, m.sy);
            CShape2 rings;
            rings.MakeFrame(corners, FrameWidth(o, m), true);
            o.shape.rings = std::move(rings.rings);
            break;
        }
        case K::kPolygon: {
            const Points P = MappedPoints(o.points, m);
            if (!AllPointsFinite(P)) break;
            if (o.prop.round) {
                CBezierPath path;
                // When the smoothing fails, shapePoints stays empty; there is no fall back to the
                // sharp polygon.
                if (path.SetSmoothClosed(P, o.prop.roundRate)) path.ToPolyline(o.shapePoints);
            } else {
                o.shapePoints = P;
            }
            break;
        }
        case K::kLine:
            // Unlike a frame, a line has no least width: 1 at scale 0.25 is drawn 0.25 wide.
            local.MakePolylineOutline(MappedPoints(o.points, m), o.prop.lineWidth * m.sx);
            o.shapePoints = local.points;
            break;
        case K::kFrame: {
            CShape2 rings;
            rings.MakeFrame(MappedPoints(o.points, m), FrameWidth(o, m), true);
            o.shape.rings = std::move(rings.rings);
            break;
        }
        case K::kStroke:
            *culled = !BuildStroke(o, target, m);
            break;
        default:
            break;
    }
}

// Adds only the move, not scale or offset, because the editing outline stays in canvas pixels.
void BuildEditingOutline(CMangaVector& o, const TMapping& m) {
    const int8_t kind = o.prop.kind;
    auto add = [&](double x, double y) { o.outline.emplace_back(x + m.dx, y + m.dy); };
    if (o.prop.IsRectKind()) {
        // Nine steps over eight handles: the last one wraps to handle 0 and closes the ring.
        for (int32_t j = 0; j <= 8; ++j) {
            const CVector2<double> h = o.GetHandlePoint(j % 8);
            add(h.x, h.y);
        }
    } else if (o.prop.IsPointListKind()) {
        for (const auto& p : o.points) add(p.x, p.y);
        // Polygons and frames repeat their first point to close; lines stay open.
        const bool closed = kind == K::kPolygon || kind == K::kFrame;
        if (closed && !o.points.empty()) add(o.points[0].x, o.points[0].y);
    } else if (o.prop.IsStrokeKind()) {
        for (const CStrokePoint& p : o.strokePoints) add(p.x, p.y);
    }
}

}  // namespace

std::vector<double> StrokeOutlineWidths(const std::vector<double>& pressures,
                                        const std::vector<bool>& corners, bool pressureWidth) {
    std::vector<double> widths = pressures;
    if (!pressureWidth) std::fill(widths.begin(), widths.end(), 1.0);
    const size_t n = widths.size();
    // Without one flag per point the flags cannot be matched to the widths, so no corner is
    // narrowed.
    if (corners.size() != n) return widths;
    // The end points are never narrowed, as they lack a neighbour on one side. Writing L + 1 < n
    // keeps an empty list from wrapping the unsigned count.
    for (size_t L = 1; L + 1 < n; ++L) {
        // With a lone corner at index 2, pressures 0.5, 0.6, 0.7, 0.8, 0.9 become 0.5, 0.6, 0,
        // 0.8, 0.9. Corners next to each other keep their widths.
        if (corners[L] && !corners[L - 1] && !corners[L + 1]) widths[L] = 0;
    }
    return widths;
}

bool BuildObjectGeometry(CMangaVector& object, const CImage32& target, const TRenderParams& params) {
    const bool view = params.viewFlag != 0;
    object.shapePoints.clear();
    object.shape.rings.clear();
    // Other drawings must leave the view's caches alone, so these are dropped only when this
    // drawing will rebuild them.
    if (view) object.ClearOutline();
    const TMapping m(params);
    bool culled = false;
    BuildShapes(object, target, m, &culled);
    // The caches were cleared above, so a culled stroke leaves no polygon from an earlier drawing.
    if (culled) return false;
    if (view) {
        BuildEditingOutline(object, m);
        object.viewShapePoints = object.shapePoints;
    }
    return true;
}

void AppendDrawnRectangle(CMangaVector& object, const TRenderParams& params, double x, double y, double w,
                          double h) {
    const CVector2<double> ring[] = {{x, y},         {x + w / 2, y},     {x + w, y}, {x + w, y + h / 2},
                                     {x + w, y + h}, {x + w / 2, y + h}, {x, y + h}, {x, y + h / 2},
                                     {x, y}};
    // Adds nine points to what is there. For x 5, y 6, w 10, h 20 the fifth is the bottom-right
    // corner (15, 26).
    object.shapePoints.insert(object.shapePoints.end(), std::begin(ring), std::end(ring));
    if (params.viewFlag)
        object.viewShapePoints.insert(object.viewShapePoints.end(), std::begin(ring), std::end(ring));
}

}  // namespace tavu
