// Presses that act on things other than layer pixels: the snap guide being defined or the curve
// guide's panel and points, and the points of the vector objects of the active layer. A press on
// an object records the object in the undo history before it changes it, one step per edit.
#include <cmath>

#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/tool_state.h"
#include "input/manga_event.h"
#include "support/key_down.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

// The least number of points each point-list kind keeps when a point is removed.
size_t MinimumPoints(int8_t kind) {
    return (kind == TMangaVectorProp::kStroke || kind == TMangaVectorProp::kLine) ? 2 : 3;
}

}  // namespace

// Returns true when the press was used up, and only then is *flags written. The first half handles
// a guide that is being defined, the second the finished curve guide. A false result can still
// leave a vertex drag started, which MoveCurveDrag then carries on.
bool CMangaEvent::PressSnapGuide(platform::HWND window, uint8_t pressButton, int32_t x, int32_t y,
                                 uint32_t* flags) {
    CMangaAlign* align = Align();
    if (!align) return false;
    const int8_t mode = align->GetSnapMode();
    if (align->active && (IsNoKeyHeld() || IsOnlyCtrlHeld())) {
        if (mode == 6) {
            // Without Ctrl the left button adds a point and the right one takes the last back.
            // With Ctrl no point changes; the press is only noted in definitionCtrl.
            if (!IsKeyDown(kVirtualKeyControl)) {
                if (pressButton == 0)
                    align->curvePoints.push_back(pointerCanvas);
                else if (pressButton == 1 && !align->curvePoints.empty())
                    align->curvePoints.pop_back();
            } else {
                align->definitionCtrl = 1;
            }
        } else if (mode == 4 && IsOnlyCtrlHeld()) {
            // The count stays at 4 after a finished construction, so the next one restarts at 0
            // here. This also keeps the index below within the four points.
            if (align->constructCount > 3 || align->constructCount < 0) align->constructCount = 0;
            if (pressButton == 0) {
                align->constructPoints[align->constructCount++] = pointerCanvas;
                // The fourth point ends the definition, so later moves no longer set the centre
                // from the pointer.
                if (align->constructCount == 4) {
                    align->active = false;
                    align->radialKind = 1;
                }
            } else if (pressButton == 1 && align->constructCount > 0) {
                --align->constructCount;
            }
        } else {
            // In the other modes, and in mode 4 without Ctrl, a click with any button accepts the
            // values set by the last move.
            align->active = false;
        }
        Redraw(window);
        *flags = kEventSnapPanel;
        return true;
    }
    // A guide still being defined gets here only when a key other than Ctrl is held, and is then
    // left alone. Space also skips the curve guide.
    if (align->active || mode != 6 || IsKeyDown(0x20)) return false;
    // The curve guide: its points and its button panel, in the pixels the panel was drawn in.
    align->pointer = pointerCanvas;
    double wx = x, wy = y;
    if (view && view->info) {
        if (view->IsBitmapPriority())
            view->CanvasToWindow(pointerCanvas.x, pointerCanvas.y, &wx, &wy);
        else
            view->info->CanvasToView(pointerCanvas.x, pointerCanvas.y, &wx, &wy);
    }
    const int32_t near = NearestCurveControlPoint();
    // Done before the panel test, so a point can be grabbed anywhere on the canvas.
    if (near >= 0 && IsKeyDown(kVirtualKeyControl)) {
        align->vertexDragged = 1;
        align->vertexIndex = near;
    }
    // Starts at the limit, so a distance that is left unchanged counts as not near.
    double distance = 100;
    NearestCurveSample(&distance);
    align->nearCurve = distance < 100 ? 1 : 0;
    // Rounds down instead of toward zero: -0.5 becomes -1 and does not count as pixel 0.
    const int32_t px = int32_t(std::floor(wx)), py = int32_t(std::floor(wy));
    if (!align->panelRect.Contains(px, py)) return false;
    *flags = 0;
    if (align->buttonRects[0].Contains(px, py)) {
        align->SetSnapMode(0);
        *flags = kEventSnapPanel;
    } else if (align->buttonRects[1].Contains(px, py)) {
        align->FlipCurveVertical();
        *flags = kEventCanvasRedraw;
    } else if (align->buttonRects[2].Contains(px, py)) {
        align->MirrorCurve();
        *flags = kEventCanvasRedraw;
    } else if (align->buttonRects[3].Contains(px, py)) {
        align->rotateDragged = 1;
        // The reference for the whole turn; MoveCurveDrag rebuilds the curve from it on each move.
        align->curveWork = align->curvePoints;
    } else if (px >= align->buttonRects[2].x + align->buttonRects[2].width) {
        // Reached only when no button was hit, from the right edge of the third button onward. A
        // press on the rest of the panel is used up without any effect.
        align->curveDragged = 1;
    }
    return true;
}

// Goes through point insertion, point drag or removal, the layer transform and text picking in
// that order; these are not exclusive, so one press can pass through several. The object edits
// redraw for themselves, and the returned flags come from the text pick alone.
uint32_t CMangaEvent::PressVectorObject(platform::HWND window, bool canDraw, int32_t x, int32_t y) {
    uint32_t flags = 0;
    CAnchorInfo& a = anchor;
    const TToolState& t = Tool();
    if (a.objectHover && !IsKeyDown(0x20)) a.objectGrab = true;

    CMangaLayer* layer = ActiveLayer();
    CMangaEngine* doc = Document();
    const bool plainView = view && view->info && !view->info->IsTransformed();
    const int32_t layerIndex = doc ? doc->GetActiveLayerIndex() : -1;
    // The edits below work on this current object, so it is null unless the active layer is a
    // vector layer.
    CMangaVector* object = layer && layer->IsVector() ? layer->objects.GetCurrent() : nullptr;
    const int32_t objectIndex = layer ? layer->objects.GetCurrentIndex() : -1;

    // The add tool works in any view, while the Shift shortcut also needs a view that is not
    // transformed.
    const bool addTool = t.IsObjectSubTool1() || (t.group == TToolState::kObject && keyState->IsShiftHeld() && plainView);
    if (canDraw && addTool && a.segmentHover) {
        const int32_t i = a.segmentIndex;
        if (i != -1 && object && undo) {
            const int8_t kind = object->prop.kind;
            // The last point is allowed as segment start, so a point can be inserted after it, as
            // the closing side of a polygon needs. A stroke has no such side and needs a following
            // point.
            if (object->prop.IsPointListKind() && size_t(i) < object->points.size()) {
                undo->PushVectorObject(object, layerIndex, objectIndex, "Anchor (Add)");
                object->points.insert(object->points.begin() + i + 1, a.insertPoint);
                a.undoPushed = true;
            } else if (kind == TMangaVectorProp::kStroke && size_t(i) + 1 < object->strokePoints.size()) {
                undo->PushVectorObject(object, layerIndex, objectIndex, "Anchor (Add)");
                CStrokePoint p;
                p.x = a.insertPoint.x;
                p.y = a.insertPoint.y;
                // The new point gets the mean of its neighbours' pressure, so 0.4 and 0.8 give 0.6
                // and the width does not jump.
                p.pressure = (object->strokePoints[size_t(i)].pressure + object->strokePoints[size_t(i) + 1].pressure) / 2;
                object->strokePoints.insert(object->strokePoints.begin() + i + 1, p);
                a.undoPushed = true;
            }
        }
        // Inserting shifts the later indices, so the hover no longer names the right point.
        // Clearing it also keeps the vertex block below from acting on the same press.
        a.segmentHover = a.vertexHover = false;
        CMangaView::RefreshViewCaches(view, true, false, -1);
        Redraw(window);
    }

    // hoverVertex is an index into the hovered object, so that object has to be the current one.
    if (canDraw && a.vertexHover && plainView && object && objectIndex == a.hoverObject && undo) {
        const int8_t kind = object->prop.kind;
        const int32_t v = a.hoverVertex;
        const bool removeTool = t.IsObjectSubTool2() || (t.group == TToolState::kObject && keyState->IsCtrlHeld());
        // Ctrl + click on a point removes it; it does not also start dragging the point that takes
        // its place, so one click stays one undo step.
        const bool removing = removeTool && a.hoverKind == 0 &&
                              (object->prop.IsPointListKind() || kind == TMangaVectorProp::kStroke);
        if (t.IsObjectSubTool0() && IsChordOk() && !removing) {
            a.vertexDrag = true;
            // Kind 0 is a point of the object itself; other kinds edit the gradation, so only the
            // filler is recorded.
            if (a.hoverKind == 0) {
                std::string caption = "Anchor (Move)";
                if (object->prop.IsBoxKind()) {
                    const NRECT b = object->GetBounds();
                    // Stored as left, top, right and bottom, not as a size: x 10 with width 40
                    // gives 10 and 50.
                    a.rectStart[0] = b.x;
                    a.rectStart[1] = b.y;
                    a.rectStart[2] = b.x + b.width;
                    a.rectStart[3] = b.y + b.height;
                    caption = "Anchor (Rect)";
                } else if (object->prop.IsPointListKind() && v >= 0 && size_t(v) < object->points.size()) {
                    // The point's position at the press, cut to whole pixels.
                    a.pivotX = int32_t(object->points[size_t(v)].x);
                    a.pivotY = int32_t(object->points[size_t(v)].y);
                }
                view->dragging = true;
                view->dragPart = v;
                CMangaView::RefreshViewCaches(view, true, false, -1);
                Redraw(window);
                undo->PushVectorObject(object, a.hoverLayer, a.hoverObject, caption);
                a.undoPushed = true;
            } else {
                undo->PushFiller(object, a.hoverLayer, a.hoverObject, "Anchor (Gradation)");
                a.undoPushed = true;
            }
        }
        bool removed = false;
        if (removing && v >= 0) {
            // Strictly more than the minimum: a polygon of three points keeps them all, a line of
            // three can drop to two. A refused removal records no undo step.
            if (object->prop.IsPointListKind() && object->points.size() > MinimumPoints(kind) &&
                size_t(v) < object->points.size()) {
                undo->PushVectorObject(object, a.hoverLayer, a.hoverObject, "Remove Vertex");
                object->points.erase(object->points.begin() + v);
                removed = true;
            } else if (kind == TMangaVectorProp::kStroke && object->strokePoints.size() > MinimumPoints(kind) &&
                       size_t(v) < object->strokePoints.size()) {
                undo->PushVectorObject(object, a.hoverLayer, a.hoverObject, "Remove Vertex");
                object->strokePoints.erase(object->strokePoints.begin() + v);
                removed = true;
            }
            if (removed) {
                a.undoPushed = true;
                CMangaView::RefreshViewCaches(view, true, false, -1);
                Redraw(window);
            }
        }
        // Skipped after a removal, so that the press does not record a second step.
        if (!removed && t.IsObjectSubTool3() && (kind == TMangaVectorProp::kStroke || kind == TMangaVectorProp::kLine)) {
            a.transformDrag = true;
            // Keeps the point positions from the start of the drag. For strokes only x and y are
            // copied, not the pressure.
            a.points.clear();
            if (kind == TMangaVectorProp::kStroke) {
                undo->PushVectorObject(object, a.hoverLayer, a.hoverObject, "Transform (Stroke)");
                for (const CStrokePoint& p : object->strokePoints) a.points.push_back(CVector2<double>(p.x, p.y));
            } else {
                undo->PushVectorObject(object, a.hoverLayer, a.hoverObject, "Transform (Line)");
                a.points = object->points;
            }
            a.undoPushed = true;
        }
        if (!removed && (t.IsObjectSubTool4() || keyState->IsCtrlAltHeld()) && kind == TMangaVectorProp::kStroke) {
            a.widthDrag = true;
            undo->PushVectorObject(object, a.hoverLayer, a.hoverObject, "Stroke Width");
            a.undoPushed = true;
        }
    }

    if (InLayerTransform()) {
        // Worked out anew for the press position. The three flags come from this one value, so at
        // most one is set, and any other value clears flags left from an earlier drag.
        const int32_t hover = UpdateTransformHover(window, x, y);
        transformDragScale = hover == 0;
        transformDragMove = hover == 1;
        transformDragRotate = hover == 2;
    }

    int32_t textIndex = -1;
    // Runs last and does not depend on canDraw. A hit makes the text object the only selected one
    // and starts a grab, and the object list has to be refreshed to show it.
    if (layer && PickTextObjectAtPress(&textIndex)) {
        SelectSingleVector(&layer->objects, textIndex);
        a.objectGrab = true;
        flags |= kEventCanvasRedraw | kEventObjectList;
    }
    return flags;
}

}  // namespace tavu
