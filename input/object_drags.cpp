// Drags that change the document or the layer-transform preview on every move: the transform
// frame (move, turn, scale), the points of vector objects, the reshaping and the pressure of
// strokes and lines, layer moves, object rotation and the grab of selected objects. The press saved
// the start state and the undo step; each move recomputes from it.
#include <algorithm>
#include <cmath>

#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/safe_math.h"
#include "input/manga_event.h"
#include "support/key_down.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

using Point = CVector2<double>;

// Turns v about the origin by phi radians; (1, 0) turned by a quarter becomes (0, 1), which is
// clockwise on a screen whose y grows downwards.
Point Turn(Point v, double phi) {
    return Point(v.x * std::cos(phi) - v.y * std::sin(phi), v.y * std::cos(phi) + v.x * std::sin(phi));
}

// The new bounds of a box object whose handle is dragged to s, from the bounds at the press;
// with the axis lock the corners move by (dx, dy) only.
NRECT DragBox(const double start[4], int32_t handle, Point s, bool lock, int32_t dx, int32_t dy) {
    // start holds two corners and not a corner and a size. Keeping the far corner lets a handle
    // move its own sides while the opposite ones stay in place.
    const double x0 = start[0], y0 = start[1], x1 = start[2], y1 = start[3];
    double x = x0, y = y0, w = x1 - x0, h = y1 - y0;
    // Handles run clockwise from the top left corner: even numbers are corners and odd ones the
    // middles of sides, with 3 on the right and 7 on the left.
    const bool corner = handle % 2 == 0;
    // The caller has already zeroed one of dx and dy, so the corner slides along one axis. Box
    // {10, 10, 50, 40} with handle 4 and (12, 0) puts s at (62, 40), and the size becomes 52 by
    // 30. A side handle moves along one axis anyway and ignores the lock.
    if (lock && corner) {
        const double nx = TruncToInt32(dx + ((handle == 0 || handle == 6) ? x0 : x1));
        const double ny = TruncToInt32(dy + ((handle == 0 || handle == 2) ? y0 : y1));
        s = Point(nx, ny);
    }
    switch (handle) {
        case 0: x = s.x, y = s.y, w = x1 - s.x, h = y1 - s.y; break;
        case 1: y = s.y, h = y1 - s.y; break;
        case 2: y = s.y, w = s.x - x0, h = y1 - s.y; break;
        case 3: w = s.x - x0; break;
        case 4: w = s.x - x0, h = s.y - y0; break;
        case 5: h = s.y - y0; break;
        case 6: x = s.x, w = x1 - s.x, h = s.y - y0; break;
        case 7: x = s.x, w = x1 - s.x; break;
        default: break;
    }
    NRECT r;
    r.x = TruncToInt32(x);
    r.y = TruncToInt32(y);
    r.width = TruncToInt32(w);
    r.height = TruncToInt32(h);
    // A handle pulled past the opposite side gives a negative size. Moving the origin and flipping
    // the sign keeps the same area: x = 10 with width -6 becomes x = 4 with width 6.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// The start shape reshaped so that point k lands on p: an end point stretches the whole line along
// its chord and turns it about the other end; an inner point pulls its neighbours with it, less
// the further they lie, while the ends stay.
std::vector<Point> ReshapeLine(const std::vector<Point>& start, int32_t k, Point p) {
    std::vector<Point> out = start;
    const int32_t n = int32_t(start.size());
    // A bad index or a single point gives the start shape back unchanged, with its size intact for
    // the caller's check.
    if (k < 0 || k >= n || n < 2) return out;
    if (k == 0 || k == n - 1) {
        // f is the end that stays fixed; the lengths and angles below are measured from it.
        const Point f = start[size_t(k == 0 ? n - 1 : 0)];
        const Point u(start[size_t(k)].x - f.x, start[size_t(k)].y - f.y);
        const double sq = u.x * u.x + u.y * u.y;
        const double l0 = sq == 0 ? 0 : std::sqrt(sq);
        const double a0 = (u.x == 0 && u.y == 0) ? 0 : std::atan2(u.y, u.x);
        const Point w(p.x - f.x, p.y - f.y);
        const double l1 = std::hypot(w.x, w.y);
        const double a1 = (w.x == 0 && w.y == 0) ? 0 : std::atan2(w.y, w.x);
        if (l0 == 0) {
            // A closed stroke or line has no chord to stretch along: it moves whole, keeping its
            // shape, instead of collapsing onto a line.
            const Point d(p.x - start[size_t(k)].x, p.y - start[size_t(k)].y);
            for (size_t i = 0; i < out.size(); ++i) out[i] = Point(start[i].x + d.x, start[i].y + d.y);
            return out;
        }
        const double ratio = l1 / l0;
        // Each point is turned so that the chord lies along x, stretched along x alone, turned
        // back and then swung to the new direction. Offsets across the chord keep their size. With
        // (0, 0), (5, 2), (10, 0) and the last point dragged to (0, 20), the ratio is 2 and the
        // middle point goes to (10, 2) and then to (-2, 10).
        for (int32_t i = 0; i < n; ++i) {
            Point v(start[size_t(i)].x - f.x, start[size_t(i)].y - f.y);
            v = Turn(v, -a0);
            v.x *= ratio;
            v = Turn(Turn(v, a0), a1 - a0);
            out[size_t(i)] = Point(f.x + v.x, f.y + v.y);
        }
        return out;
    }
    const Point d(p.x - start[size_t(k)].x, p.y - start[size_t(k)].y);
    const double half = 1.5707963267948966;
    // The weight is 1 at k and falls along a quarter sine to both sides. With six points and k =
    // 2, point 1 follows by 0.71, point 3 by 0.92 and point 4 by 0.71. The last point must stay
    // out of the loop, as its weight would not be 0. k is an inner index here, so neither divisor
    // can be 0.
    for (int32_t i = 1; i < n - 1; ++i) {
        double g = 1;
        if (i < k) g = std::sin(double(i) / k * half);
        if (i > k) g = std::sin((1 - double(i - k) / double(n - k)) * half);
        out[size_t(i)] = Point(start[size_t(i)].x + d.x * g, start[size_t(i)].y + d.y * g);
    }
    return out;
}

}  // namespace

// Moving and turning add the step since the previous pointer position, while scaling is worked out
// afresh from the pointer's distance to the centre. A caller must therefore pass the position of
// the last handled move, or the frame drifts away from the pointer.
void CMangaEvent::MoveTransformFrame(platform::HWND window, int32_t x, int32_t y, int32_t previousX,
                                     int32_t previousY) {
    if (!view || !view->info) return;
    const bool space = IsKeyDown(0x20);
    // The hovered handle is left alone during a handle drag; otherwise passing over another handle
    // could change which one is being dragged.
    if (!space && !IsTransformHandleDrag()) UpdateTransformHover(window, x, y);
    if (!buttonDown || space) return;
    const NRECT& b = view->transformBounds;
    const double theta = view->GetTransformAngle();
    const Point c0(b.x + b.width * 0.5, b.y + b.height * 0.5);
    const bool mirrored = view->info->IsMirrored();
    // The middle of the frame in window coordinates, with the offset dragged so far included.
    auto centre = [&]() {
        Point c;
        view->CanvasToWindow(c0.x + view->GetTransformOffsetX(), c0.y + view->GetTransformOffsetY(), &c.x, &c.y);
        return c;
    };
    const double z = Zoom();
    if (transformDragMove) {
        // The window step becomes a canvas step in this order: zoom removed, mirroring undone,
        // view rotation applied.
        Point d((x - previousX) / z, (y - previousY) / z);
        if (mirrored) d.x = -d.x;
        d = Turn(d, GetViewRotation());
        view->transformOffsetX += d.x;
        view->transformOffsetY += d.y;
        Redraw(window);
    } else if (transformDragRotate) {
        const Point c = centre();
        // The turn is the difference between the pointer's directions from the centre before and
        // after the step. Crossing the place where atan2 jumps adds a full turn, which points the
        // same way.
        double delta = std::atan2(y - c.y, x - c.x) - std::atan2(previousY - c.y, previousX - c.x);
        if (delta != 0) {
            if (mirrored) delta = -delta;
            view->SetTransformAngle(theta + delta);
            Redraw(window);
        }
    } else if (transformHandle != -1 && transformDragScale && b.width > 0 && b.height > 0) {
        const Point c = centre();
        // Brings the pointer into the frame's own axes, so that x and y can be compared with half
        // its width and height. At zoom 1 a width of 200 and a distance of 150 give a scale of
        // 1.5. The absolute value keeps the scale from going negative when the pointer crosses the
        // centre.
        const Point v = Turn(Turn(Point(x - c.x, y - c.y), -theta), GetViewRotation());
        const double sx = std::fabs(v.x / z / (b.width * 0.5)), sy = std::fabs(v.y / z / (b.height * 0.5));
        const int32_t h = transformHandle;
        // A corner gives both axes the mean of the two scales, so 1.5 and 1.1 become 1.3 for both,
        // and a difference made earlier with a side handle is lost.
        if (h % 2 == 0) {
            view->transformScaleX = view->transformScaleY = (sx + sy) / 2;
        } else if (h == 3 || h == 7) {
            view->transformScaleX = sx;
        } else {
            view->transformScaleY = sy;
        }
        Redraw(window);
    }
}

void CMangaEvent::MoveObjectEdits(platform::HWND window, double deltaX) {
    CMangaEngine* doc = Document();
    // Points are not edited while the view is transformed.
    if (!doc || !view || !view->info || view->info->IsTransformed()) return;
    const bool drawingAllowed = button != 2 && !InLayerTransform();
    if (!drawingAllowed) return;
    CAnchorInfo& a = anchor;
    // The object is looked up again by its indices on each move, and the drag does nothing if it
    // is not found.
    CMangaLayer* layer = doc->GetLayerAt(a.hoverLayer);
    CMangaVector* object = layer ? layer->objects.Get(a.hoverObject) : nullptr;
    if (!object) return;
    const int8_t kind = object->prop.kind;
    const int32_t v = a.hoverVertex;
    const CMangaAlign* align = Align();
    const bool shapeSnap = align && align->GetShapeMode() != 0;
    bool changed = false;
    if (a.vertexDrag && IsChordOk()) {
        // The whole distance since the press, kept on its longer axis; on a tie the vertical part
        // remains. Box corners and listed points use it under Shift.
        int32_t dx = TruncToInt32(snappedPointerCanvas.x - snappedPressCanvas.x);
        int32_t dy = TruncToInt32(snappedPointerCanvas.y - snappedPressCanvas.y);
        if (std::abs(dx) > std::abs(dy))
            dy = 0;
        else
            dx = 0;
        const bool lock = IsKeyDown(kVirtualKeyShift);
        if (a.hoverKind == 0 && object->prop.IsBoxKind()) {
            object->rect = DragBox(a.rectStart, v, snappedPointerCanvas, lock, dx, dy);
            changed = true;
        } else if (a.hoverKind == 0 && object->prop.IsPointListKind() && v >= 0 &&
                   size_t(v) < object->points.size()) {
            // Under Shift the point is placed from the pivot, so that steps do not add up;
            // otherwise it goes straight to the snapped pointer.
            object->points[size_t(v)] = lock ? Point(a.pivotX + dx, a.pivotY + dy) : snappedPointerCanvas;
            changed = true;
        } else if (a.hoverKind == 0 && kind == TMangaVectorProp::kStroke && v >= 0 &&
                   size_t(v) < object->strokePoints.size()) {
            // Stroke points follow the raw pointer unless a shape guide is on, and Shift does not
            // lock them.
            const Point p = shapeSnap ? snappedPointerCanvas : pointerCanvas;
            object->strokePoints[size_t(v)].x = p.x;
            object->strokePoints[size_t(v)].y = p.y;
            changed = true;
        } else if (a.hoverKind == 1) {
            // The hovered gradient's point follows the pointer: the fill the user sees the handle of.
            if (CFillerInfo* fill = object->fills.fills.Get(v)) {
                (a.hoverExtra == 0 ? fill->gradient.pointA : fill->gradient.pointB) = snappedPointerCanvas;
                changed = true;
            }
        }
    }
    if (a.transformDrag && IsNoKeyHeld() && (kind == TMangaVectorProp::kStroke || kind == TMangaVectorProp::kLine)) {
        const Point p = shapeSnap ? snappedPointerCanvas : pointerCanvas;
        // Reshapes the saved points and not the current ones, so the line recovers after being
        // squeezed to nothing. The sizes are compared below before anything is written back.
        const std::vector<Point> shape = ReshapeLine(a.points, v, p);
        if (kind == TMangaVectorProp::kStroke && shape.size() == object->strokePoints.size()) {
            for (size_t i = 0; i < shape.size(); ++i) {
                object->strokePoints[i].x = shape[i].x;
                object->strokePoints[i].y = shape[i].y;
            }
            changed = true;
        } else if (kind == TMangaVectorProp::kLine && shape.size() == object->points.size()) {
            object->points = shape;
            changed = true;
        }
    }
    if (a.widthDrag && kind == TMangaVectorProp::kStroke && v >= 0 && size_t(v) < object->strokePoints.size()) {
        double& pressure = object->strokePoints[size_t(v)].pressure;
        // Adds up from move to move: 0.5 with a deltaX of 20 becomes 0.7. The clamp keeps the
        // pressure between 0 and 1.
        pressure = std::clamp(pressure + 0.01 * deltaX, 0.0, 1.0);
        changed = true;
    }
    if (changed) {
        CMangaView::RefreshViewCaches(view, true, false, doc->GetActiveLayerIndex());
        Redraw(window);
    }
}

void CMangaEvent::MoveLayerDrags(platform::HWND window, double deltaX, double deltaY) {
    CMangaEngine* doc = Document();
    CMangaLayer* active = ActiveLayer();
    if (!doc || !active) return;
    const TToolState& t = Tool();
    const Point d = CanvasDelta(deltaX, deltaY);
    if (t.IsMove() && layerMoveActive) {
        for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
            CMangaLayer* layer = doc->GetLayerAt(i);
            // A group of -1 means no group, so without that test the ungrouped layers would all
            // move together.
            if (layer && (layer == active || (active->group != -1 && layer->group == active->group)))
                layer->AddMoveOffset(d.x, d.y);
        }
        CMangaView::RefreshViewCaches(view, true, false, -1);
    }
    if (t.IsMove() && pixelMoveActive) view->AddMoveDelta(d.x, d.y);
    if (t.IsMove() && (layerMoveActive || pixelMoveActive)) {
        Redraw(window);
        BuildMoveOffsetText();
    }
    if (t.IsRotate() && layerRotateActive) {
        active->RotateSelectedPointObjects(0.01 * deltaX, objectsCentre.x, objectsCentre.y);
        // Keeps the sum of the turns already applied to the objects; a deltaX of 50 adds 0.5.
        pendingObjectAngle += 0.01 * deltaX;
        CMangaView::RefreshViewCaches(view, true, false, -1);
        Redraw(window);
    }
}

// Moves the active layer alone, without the rest of its group. The offset builds up here until the
// release in MouseUp commits it.
void CMangaEvent::MoveObjectGrab(platform::HWND window, double deltaX, double deltaY) {
    CMangaLayer* layer = ActiveLayer();
    CMangaEngine* doc = Document();
    if (!layer || !doc) return;
    const Point d = CanvasDelta(deltaX, deltaY);
    layer->AddMoveOffset(d.x, d.y);
    CMangaView::RefreshViewCaches(view, true, false, doc->GetActiveLayerIndex());
    Redraw(window);
    BuildMoveOffsetText();
}

}  // namespace tavu
