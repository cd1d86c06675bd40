// What lies under the pointer for the object tool and the layer-transform frame. Distances are
// measured in window pixels, so a handle is equally easy to hit at every zoom: a point closer than
// 7 pixels is hit, a nearer hit replaces an earlier one, and among equal distances the first
// examined keeps its place.
#include <cmath>
#include <vector>

#include "document/manga_engine.h"
#include "image/point_in_polygon.h"
#include "image/safe_math.h"
#include "input/manga_event.h"
#include "vector/manga_vector.h"
#include "vector/shape.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

constexpr double kReach = 7.0;

using Point = CVector2<double>;

// The point of the polyline nearest to p, with the index of the segment's first point; -1 for a
// polyline of fewer than 2 points.
int32_t NearestPointOnPolyline(const std::vector<Point>& line, bool closed, const Point& p, Point* nearest,
                               double* distance) {
    // The pointer is projected onto each segment and the projection is clamped to the segment's
    // ends. For (10, 10)-(50, 10) and p at (30, 12), t is 20 * 40 / 1600 = 0.5, which gives the
    // point (30, 10) at distance 2. With fewer than two points, neither output is written, so
    // callers must look at the index first.
    const size_t n = line.size();
    int32_t best = -1;
    double bestDistance = 0;
    if (n < 2) return -1;
    // A closed outline has one more segment, from the last point back to the first; the modulo
    // below wraps to it.
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Point& a = line[i];
        const Point& b = line[(i + 1) % n];
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double len2 = vx * vx + vy * vy;
        // Two coinciding points give a zero length; t = 0 then stands for the point itself and
        // avoids a division by zero.
        double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const Point q(a.x + vx * t, a.y + vy * t);
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        // Strictly nearer, so at a corner shared by two segments the earlier one is kept.
        if (best < 0 || d < bestDistance) {
            best = int32_t(i);
            bestDistance = d;
            *nearest = q;
        }
    }
    *distance = bestDistance;
    return best;
}

}  // namespace

// x and y are window coordinates, cx and cy canvas ones. The distance is written on a miss too, so
// it means a hit only together with a true result.
bool CMangaEvent::IsNearInWindow(double x, double y, double cx, double cy, double* distance) const {
    double wx = cx, wy = cy;
    CanvasToWindowPoint(cx, cy, &wx, &wy);
    const double d = std::hypot(wx - x, wy - y);
    if (distance) *distance = d;
    return d < kReach;
}

// Runs over the selected, visible objects of the active vector layer and keeps the nearest handle
// or point in the anchor state. The result is true only for such a hit: a pointer over a bare
// segment sets segmentHover but still returns false.
bool CMangaEvent::UpdateAnchorHover(platform::HWND, int32_t x, int32_t y) {
    CAnchorInfo& a = anchor;
    // Cleared before the early return below, so that leaving a vector layer also drops the old
    // hover.
    a.vertexHover = a.segmentHover = a.objectHover = false;
    a.hoverLayer = -1;
    a.hoverObject = -1;
    double best = 99999999.0;
    bool hit = false;
    CMangaEngine* doc = Document();
    CMangaLayer* layer = ActiveLayer();
    if (!doc || !layer || !layer->IsVector()) return false;
    const int32_t layerIndex = doc->GetActiveLayerIndex();
    const int32_t current = layer->objects.GetCurrentIndex();
    // One best distance is shared by all objects and all sorts of handle, so a later candidate has
    // to beat everything before it. Callers copy d into best only after a true result, since d is
    // overwritten on every call.
    auto consider = [&](double cx, double cy, double* d) { return IsNearInWindow(x, y, cx, cy, d) && *d < best; };
    // The segment of the current object under the pointer, in window pixels.
    auto segments = [&](const std::vector<Point>& canvasPoints, bool closed) {
        // The points are converted to window pixels before measuring, so the reach stays the same
        // at every zoom; the nearest point is converted back because insertPoint is kept in canvas
        // coordinates.
        std::vector<Point> line(canvasPoints.size());
        for (size_t i = 0; i < line.size(); ++i)
            CanvasToWindowPoint(canvasPoints[i].x, canvasPoints[i].y, &line[i].x, &line[i].y);
        Point q;
        double d = 0;
        const int32_t s = NearestPointOnPolyline(line, closed, Point(x, y), &q, &d);
        if (s >= 0 && d < kReach) {
            a.segmentHover = true;
            a.segmentIndex = s;
            WindowToCanvas(q.x, q.y, &a.insertPoint.x, &a.insertPoint.y);
        }
    };
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        const CMangaVector* object = layer->objects.Get(i);
        if (!object || !layer->objects.IsSelected(i) || !object->prop.visible) continue;
        const int8_t kind = object->prop.kind;
        double d = 0;
        for (int32_t f = 0; f < object->fills.fills.count; ++f) {
            const CFillerInfo* fill = object->fills.fills.Get(f);
            // Both ends of a gradient fill are grab points. They are examined before the object's
            // own handles and points, so they win a tie; hoverExtra tells which end was hit.
            if (!fill || fill->kind != CFillerInfo::kGradient) continue;
            const Point ends[2] = {fill->gradient.pointA, fill->gradient.pointB};
            for (int32_t e = 0; e < 2; ++e) {
                if (!consider(ends[e].x, ends[e].y, &d)) continue;
                a.SetHover(1, layerIndex, current, f);
                a.hoverExtra = e;
                a.vertexHover = true;
                best = d;
                hit = true;
            }
        }
        const bool boxKind = kind == TMangaVectorProp::kRect || kind == TMangaVectorProp::kEllipse ||
                             kind == TMangaVectorProp::kFrameRect || kind == TMangaVectorProp::kScene3D;
        // Text and images are grabbed as a whole: their handles raise objectHover where those of
        // the box kinds raise vertexHover.
        const bool movedKind = kind == TMangaVectorProp::kText || kind == TMangaVectorProp::kImage;
        if (boxKind || movedKind) {
            for (int32_t h = 0; h < CMangaVector::GetHandleCount(); ++h) {
                const Point p = object->GetHandlePoint(h);
                if (!consider(p.x, p.y, &d)) continue;
                a.SetHover(0, layerIndex, current, h);
                (movedKind ? a.objectHover : a.vertexHover) = true;
                best = d;
                hit = true;
            }
        }
        std::vector<Point> pointList;
        bool closed = false;
        if (object->prop.IsPointListKind()) {
            pointList = object->points;
            // A line and a stroke are open; the other point-list kinds also have a segment from
            // their last point to the first.
            closed = kind != TMangaVectorProp::kLine;
        } else if (kind == TMangaVectorProp::kStroke) {
            pointList.reserve(object->strokePoints.size());
            for (const CStrokePoint& s : object->strokePoints) pointList.push_back(Point(s.x, s.y));
        } else {
            // Kinds without a point list end here and so never get a segment hover.
            continue;
        }
        for (size_t k = 0; k < pointList.size(); ++k) {
            if (!consider(pointList[k].x, pointList[k].y, &d)) continue;
            a.SetHover(0, layerIndex, current, int32_t(k));
            a.vertexHover = true;
            best = d;
            hit = true;
        }
        // Segments are looked up for the current object alone, even when several are selected.
        if (i == current) segments(pointList, closed);
    }
    // A point in reach beats a segment even if the segment is nearer: at (49, 11) the corner (50,
    // 10) is 1.4 pixels away and its edge only 1, yet the corner is taken. This must come before
    // the next test, which clears vertexHover.
    if (a.vertexHover) a.segmentHover = false;
    if (layer->objects.CountSelected() > 1 && a.vertexHover) {
        a.vertexHover = false;
        a.objectHover = true;
    }
    return hit;
}

// Gives 0 on a handle, with its index in transformHandle, 1 inside the frame and 2 outside it.
// Without a view the previous answer is returned unchanged.
int32_t CMangaEvent::UpdateTransformHover(platform::HWND, int32_t x, int32_t y) {
    if (!view || !view->info) return transformHover;
    const NRECT& box = view->transformBounds;
    const double w = box.width, h = box.height;
    const double sx = view->transformScaleX, sy = view->transformScaleY, angle = view->GetTransformAngle();
    const Point c(box.x + w / 2 + view->GetTransformOffsetX(), box.y + h / 2 + view->GetTransformOffsetY());
    CShape handles;
    handles.MakeRectWithMidpoints(c.x, c.y, w * sx, h * sy, angle);
    transformHandle = -1;
    int32_t hover = -1;
    double best = 0;
    for (size_t i = 0; i < handles.points.size() && i < 8; ++i) {
        double d = 0;
        // The first handle in reach is accepted whatever its distance, as best means nothing until
        // transformHandle is set.
        if (IsNearInWindow(x, y, handles.points[i].x, handles.points[i].y, &d) && (transformHandle < 0 || d < best)) {
            transformHandle = int32_t(i);
            best = d;
            hover = 0;
        }
    }
    if (hover < 0) {
        Point o;
        CanvasToWindowPoint(c.x, c.y, &o.x, &o.y);
        Point v(x - o.x, y - o.y);
        auto turn = [](Point p, double phi) {
            return Point(p.x * std::cos(phi) - p.y * std::sin(phi), p.y * std::cos(phi) + p.x * std::sin(phi));
        };
        // Turning the pointer's offset back into the frame's own axes reduces the test to an
        // upright box. With a 40 by 20 frame turned a quarter in an unrotated view, an offset of
        // (0, 12) becomes (12, 0).
        v = turn(turn(v, -angle), GetViewRotation());
        const double z = Zoom();
        // Offsets as fractions of the scaled half sizes, 1 being the edge. In that frame 12 / 20 =
        // 0.6 is inside, while an offset of (20, 0) becomes (0, -20) and 20 / 10 = 2 is outside.
        const double u = std::fabs(v.x / z / (w / 2) / sx), t = std::fabs(v.y / z / (h / 2) / sy);
        hover = (u > 1 || t > 1) ? 2 : 1;
    }
    transformHover = hover;
    return hover;
}

bool CMangaEvent::PickObjectAtWindowPoint(int32_t x, int32_t y, int32_t* layerIndex, int32_t* objectIndex) const {
    if (layerIndex) *layerIndex = -1;
    if (objectIndex) *objectIndex = -1;
    CMangaEngine* doc = Document();
    if (!doc || !view) return false;
    // viewShapePoints are relative to the view's buffer, so its origin is taken off the window
    // position first.
    const int32_t px = TruncToInt32(double(x) - view->bufferOriginX);
    const int32_t py = TruncToInt32(double(y) - view->bufferOriginY);
    // Both loops run backwards, so the first outline containing the pointer belongs to the
    // uppermost layer and its latest object.
    for (int32_t l = doc->GetLayerCount() - 1; l >= 0; --l) {
        const CMangaLayer* layer = doc->GetLayerAt(l);
        if (!layer) continue;
        for (int32_t i = layer->objects.Count() - 1; i >= 0; --i) {
            const CMangaVector* object = layer->objects.Get(i);
            // Fewer than three points enclose no area, which also passes over objects that have no
            // outline yet.
            if (!object || object->viewShapePoints.size() < 3) continue;
            if (IsPointInPolygon(object->viewShapePoints, px, py)) {
                if (layerIndex) *layerIndex = l;
                if (objectIndex) *objectIndex = i;
                return true;
            }
        }
    }
    return false;
}

}  // namespace tavu
