// Every movement of the pointer over the document window: the pointer bookkeeping, the live
// stroke, the brush cursor, the view tools, the brush-size drag, drag zoom and the point lists.
#include <cmath>

#include "document/brush_info.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/safe_math.h"
#include "image/time_ms.h"
#include "input/manga_event.h"
#include "input/snap_grid.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

// Pointer bookkeeping comes first because the steps after it read the new position. A pending
// guard, a guide, a curve drag or a live stroke can each claim the move and end it with 0;
// otherwise the remaining blocks run in turn and gather flags. MouseDown also calls this to
// refresh point-list feedback.
uint32_t CMangaEvent::MouseMove(platform::HWND window, uint8_t moveButton, int32_t x, int32_t y) {
    uint32_t flags = 0;
    if (!view || !view->info || !Document()) return 0;
    CMangaEngine* doc = Document();
    CMangaAlign* align = Align();
    const CMangaSystem* settings = Settings();

    view->SetCursorPosition(x, y);
    // The deltas and the previous position must be taken before pointerWindow is overwritten
    // below. The scroll, rotation and layer drags all work from them.
    const double deltaX = x - pointerWindow.x, deltaY = y - pointerWindow.y;
    const int32_t previousX = TruncToInt32(pointerWindow.x), previousY = TruncToInt32(pointerWindow.y);
    WindowToCanvas(x, y, &pointerCanvas.x, &pointerCanvas.y);
    // The snapped point starts as the raw one, so it holds a valid position even where no grid
    // applies.
    snappedPointerCanvas = pointerCanvas;
    SnapPointToGrid(align, settings, doc->GetDpi(), pointerCanvas.x, pointerCanvas.y, &snappedPointerCanvas.x,
                    &snappedPointerCanvas.y);
    pointerWindow = Point(x, y);
    CanvasToWindowPoint(snappedPointerCanvas.x, snappedPointerCanvas.y, &snappedPointerWindow.x,
                        &snappedPointerWindow.y);
    // A border of 2 pixels does not count as canvas: in a view 800 wide, x from 2 to 797 does.
    // UpdateKeyMode needs this flag to select mode 10.
    pointerOverCanvas = x >= 2 && y >= 2 && x < view->GetWidth() - 2 && y < view->GetHeight() - 2;

    // The guard swallows exactly one move and ends the press state with it, so that move cannot
    // start or continue a drag.
    if (doubleClickGuard) {
        doubleClickGuard = false;
        anchor.objectGrab = false;
        buttonDown = false;
        return 0;
    }
    BuildToolHint();
    BuildLayerPickText();

    const TToolState& t = Tool();
    CMangaLayer* layer = ActiveLayer();
    const bool selectPen = settings && settings->selectPen;
    // The select pen does not need a usable layer; the other tools need an active layer that is
    // visible and unlocked.
    const bool layerUsable = selectPen || (layer && layer->prop.visible && !layer->prop.locked);
    const bool drawingAllowed = button != 2 && !InLayerTransform();
    if (align) align->pointer = pointerCanvas;
    if (MoveGuidePlacing(window)) return 0;
    if (MoveCurveDrag(window, deltaX, deltaY, previousX, previousY)) return 0;

    // The live stroke: slow pointer movement is averaged with the last kept points.
    if (drawingAllowed && layerUsable && (t.group == TToolState::kBrush || selectPen)) {
        Point p(x, y);
        Point& s1 = tabletSamples[0];
        Point& s2 = tabletSamples[1];
        const size_t n = StrokeSampleCount();
        // Averaging applies only within 3 window pixels of the last sample and below zoom 2, so
        // fast strokes keep their raw points. With samples at x 10 and 8 and the pointer at 12,
        // the buffered case gives (12 + 10) / 2 = 11 and the other (12 + 10 + 8) / 3 = 10.
        const bool near = std::hypot(p.x - s1.x, p.y - s1.y) <= 3.0 && Zoom() < 2.0;
        if (NeedsBufferedStroke()) {
            if (n >= 1 && near) p = Point((p.x + s1.x) / 2, (p.y + s1.y) / 2);
        } else if (n >= 2 && near) {
            p = Point((p.x + s1.x + s2.x) / 3, (p.y + s1.y + s2.y) / 3);
        }
        // s1 and s2 refer to the stored samples, so the older one must be moved first. What is
        // stored is the averaged point, which then feeds the next average.
        s2 = s1;
        s1 = p;
        StrokeStep(window, moveButton, p.x, p.y, false);
        // While a stroke is being drawn, the cursor, the view tools, the feedback and the rulers
        // below are skipped.
        if (strokeDirty) return 0;
    }

    CBrushInfo* brush = StrokeBrush();
    if ((settings && settings->brushSizeShow) || sizeDragActive) {
        const bool stampGhost = t.group == TToolState::kBrush && t.brushTool == 2 && !stampTargetPending &&
                                control && control->BrushStampMode != 1;
        const bool brushTool = (t.group == TToolState::kBrush && t.brushTool != 1) || t.IsSelectPen() ||
                               t.IsSelectErase();
        // A held button normally hides the brush cursor, but a size drag and the stamp ghost keep
        // it. Space or the rotate chord hides it in every case.
        bool shown = (brushTool && !buttonDown) || sizeDragActive || stampGhost;
        if (keyState->IsSpaceHeld() || keyState->IsViewRotateChordHeld()) shown = false;
        if (shown && brush) {
            // The cursor is sized in window pixels: a brush of 20 at zoom 1.5 gives 30.
            view->SetBrushCursorSize(TruncToInt32(brush->size * Zoom()));
            view->DrawBrushCursor(window, IsNoKeyHeld(), stampGhost, StampOffsetX(), StampOffsetY());
        } else {
            view->SetBrushCursorSize(0);
        }
    }
    if (t.group == TToolState::kBrush && t.brushTool == 2) flags |= kEventToolPalette;

    if (IsHandScrolling()) {
        view->info->ScrollBy(deltaX, deltaY);
        // During a layer transform the view caches are refreshed as well before the redraw, which
        // is then asked for with other arguments than in a plain scroll.
        if (InLayerTransform()) {
            CMangaView::RefreshViewCaches(view, false, false, -1);
            CMangaView::Redraw(view, window, false, false, false);
        } else {
            CMangaView::Redraw(view, window, true, true, false);
        }
        view->UpdateScrollPositions();
    }
    if (IsHandRotating() && GetTimeMs() - uint32_t(doubleClickTime) >= 500) {
        const double cx = view->GetWidth() / 2, cy = view->GetHeight() / 2;
        // The turn is the angle the pointer swept around the view centre since the last move. From
        // straight right of the centre to straight below it is +90 degrees, as window y grows
        // downwards. A mirrored view reverses the sense.
        double swept = std::atan2(y - cy, x - cx) - std::atan2(previousY - cy, previousX - cx);
        if (view->info->IsMirrored()) swept = -swept;
        view->RotateBy(window, -swept, false);
        view->UpdateScrollPositions();
    }
    if (t.group == TToolState::kObject && !anchor.IsDragging()) UpdateAnchorHover(window, x, y);
    if (InLayerTransform()) {
        MoveTransformFrame(window, x, y, previousX, previousY);
        BuildMoveOffsetText();
    }
    if (anchor.vertexDrag || anchor.transformDrag || anchor.widthDrag) MoveObjectEdits(window, deltaX);
    if (t.IsCommand(0) && drawingAllowed && layerUsable && buttonDown) DrawLineFeedback(window);
    if ((t.IsMove() || t.IsRotate()) && drawingAllowed && layerUsable && buttonDown)
        MoveLayerDrags(window, deltaX, deltaY);
    if (drawingAllowed && buttonDown && anchor.objectGrab && !view->info->IsTransformed())
        MoveObjectGrab(window, deltaX, deltaY);

    if (sizeDragActive && brush) {
        // The change is counted from the last move, not from the press, so sizeDragLastX must
        // advance each time. Moving 8 pixels right adds 2 at zoom 1 and 1 at zoom 2; above size
        // 100 the step doubles, giving 4 at zoom 1.
        const int32_t dx = x - sizeDragLastX;
        if (dx != 0) sizeDragChanged = true;
        const double w = brush->size;
        double step = dx * 0.25 / Zoom();
        if (w > 100) step *= 2;
        SetBrushSize(brush, w + step);
        sizeDragLastX = x;
        flags |= kEventBrushSize;
    }

    if (buttonDown && (keyMode == 6 || keyMode == 7)) {
        // The first zoom needs more than 60 pixels of vertical travel, later ones more than 30,
        // each counted from where the last one happened. Pressed at y 200, the drag zooms in at
        // 261 and again at 292; upward travel zooms out. The press point stays the centre.
        const int32_t threshold = zoomDragged ? 30 : 60;
        const int32_t dy = y - zoomDragY;
        if (dy < -threshold || dy > threshold) {
            {
                CWaitCursorScope wait;
                if (dy < -threshold)
                    view->ZoomOutAtPoint(window, TruncToInt32(pressWindow.x), TruncToInt32(pressWindow.y));
                else
                    view->ZoomInAtPoint(window, TruncToInt32(pressWindow.x), TruncToInt32(pressWindow.y));
            }
            view->ResetLastDrawOffset();
            scrollBufferReady = false;
            zoomDragY = y;
            flags |= kEventViewLayout | kEventNaviRedraw | kEventBrushSize;
            zoomDragged = true;
        }
    }

    // Rubber bands and feedback over the window.
    if (drawingAllowed) {
        // Fill tools accept any button for the rubber band, the others only button 0.
        const bool active = buttonDown && (button == 0 || t.group == TToolState::kFill);
        const bool viewPlain = !view->info->IsTransformed();
        const bool rectTool = t.IsFillRect() || t.IsFillRectFrame() || t.IsSelectRect() ||
                              (t.group == TToolState::kObject && !anchor.IsDragging() && viewPlain);
        if (rectTool && active && IsChordOk()) {
            if (!t.IsObjectSubTool5()) DrawRectFeedback(window);
            if (t.IsObjectSubTool5()) DrawLineFeedback(window);
            if (selectionDrag)
                BuildMoveOffsetText();
            else
                BuildDragSizeText();
        }
        if ((t.IsFillEllipse() || t.IsSelectEllipse()) && active && IsChordOk()) {
            DrawEllipseFeedback(window);
            if (selectionDrag)
                BuildMoveOffsetText();
            else
                BuildDragSizeText();
        }
        if (t.group == TToolState::kBrush && keyMode == 10 && layer && !layer->IsVector()) DrawStrokeLineFeedback(window);
        if (t.IsPointListTool()) {
            // No button is required here, so the open polyline follows the pointer between clicks.
            if (!clickPoints.empty()) DrawPolylineFeedback(window);
            if (selectionDrag) BuildMoveOffsetText();
        }
        if (selectionDrag && (t.IsSelectWand() || t.IsSelectRange() || t.IsSelectPolygon())) {
            view->PresentWithoutComposite(window);
            BuildMoveOffsetText();
        }
        if (t.IsSelectRope() && buttonDown && IsChordOk()) {
            // The rope grows by one snapped point per move, but only under button 0; other buttons
            // just draw what is there.
            if (button == 0) clickPoints.push_back(snappedPointerCanvas);
            DrawPolylineFeedback(window);
            if (selectionDrag) BuildMoveOffsetText();
        }
        if ((t.IsGradation() || t.IsRuler()) && buttonDown && IsChordOk()) {
            DrawLineFeedback(window);
            BuildMeasureText();
        }
    }
    if (t.IsSpoit() || (keyMode == 8 && !(t.group == TToolState::kBrush && t.brushTool == 2))) BuildColorInfoText();
    if (!strokeDirty) {
        view->DrawRulers();
        view->PresentRulers(window);
    }
    return flags;
}

}  // namespace tavu
