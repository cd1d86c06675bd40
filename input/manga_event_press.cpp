// A press of a mouse button in the document window: the shared gesture state, the drags that the
// moves and the release continue, and the one-click tools.
#include <cmath>
#include <vector>

#include "document/brush_info.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/progress_display.h"
#include "image/safe_math.h"
#include "image/time_ms.h"
#include "input/manga_event.h"
#include "input/snap_grid.h"
#include "platform/input_virtual_keys.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

}  // namespace

// Stores the press in window and canvas form, lets the guides claim it, then sets the shared
// gesture state and offers the press to each tool in turn. The blocks are not exclusive, so their
// order matters: selectionDrag, for one, must be decided before the point lists, the wand and the
// colour range read it.
uint32_t CMangaEvent::MouseDown(platform::HWND window, uint8_t pressButton, int32_t x, int32_t y) {
    uint32_t flags = 0;
    pressSeen = true;
    if (!view || !view->info || !Document()) return 0;
    // The far edges are exclusive: with a width of 800, x 799 is accepted and 800 is not.
    if (x < 0 || x >= view->GetWidth() || y < 0 || y >= view->GetHeight()) return 0;
    // An Alt released too quickly for the window to see it must not keep the colour pick on.
    if (keys.HeldKeys()[platform::VK_MENU] && !IsKeyDown(platform::VK_MENU)) ResyncKeys(window);

    CMangaEngine* doc = Document();
    CMangaAlign* align = Align();
    const CMangaSystem* settings = Settings();
    WindowToCanvas(x, y, &pressCanvas.x, &pressCanvas.y);
    // Snapping works on canvas coordinates, so the point goes from window to canvas, is snapped
    // there, and is converted back for drawing in the window.
    snappedPressCanvas = pressCanvas;
    SnapPointToGrid(align, settings, doc->GetDpi(), pressCanvas.x, pressCanvas.y, &snappedPressCanvas.x,
                    &snappedPressCanvas.y);
    pressWindow = Point(x, y);
    CanvasToWindowPoint(snappedPressCanvas.x, snappedPressCanvas.y, &snappedPressWindow.x, &snappedPressWindow.y);
    // The pointer is where the press is, even when no move came before it.
    pointerWindow = pressWindow;
    pointerCanvas = pressCanvas;
    snappedPointerCanvas = snappedPressCanvas;
    snappedPointerWindow = snappedPressWindow;

    if (!InLayerTransform()) {
        BuildToolHint();
        BuildLayerPickText();
    }
    const TToolState& t = Tool();
    // The first press after a list was closed is swallowed for a point-list tool, so it does not
    // begin a new list. With another tool the flag is dropped and the press goes on.
    if (pointListClosed) {
        pointListClosed = false;
        pressSeen = false;
        buttonDown = false;
        if (t.IsPointListTool() && IsChordOk()) return 0;
    }
    {
        uint32_t guideFlags = 0;
        // A guide that takes the press returns before buttonDown and button are set, so no tool
        // drag begins and only the guide's flags are reported.
        if (PressSnapGuide(window, pressButton, x, y, &guideFlags)) return guideFlags;
    }

    const bool selectPen = settings && settings->selectPen;
    CMangaLayer* layer = ActiveLayer();
    // canDraw asks for a usable layer, canAct does not, so the selection tools that test canAct
    // also work on a locked or hidden layer. A layer transform clears both.
    bool canDraw = selectPen || (layer && layer->prop.visible && !layer->prop.locked);
    bool canAct = true;
    if (InLayerTransform() || button == 2) canDraw = canAct = false;

    buttonDown = true;
    button = pressButton;
    pressTime = int32_t(GetTimeMs());
    if (align)
        align->circleRadius = TruncToInt32(std::hypot(pressCanvas.x - align->centerX, pressCanvas.y - align->centerY));
    if (align && align->GetSnapMode() == 6) {
        double distance = 100;
        // The search is handed no position, so align->pointer is set to the press first. The
        // starting distance of 100 means not near: nearCurve becomes 1 only if the result is below
        // it.
        align->pointer = pressCanvas;
        NearestCurveSample(&distance);
        align->nearCurve = distance < 100 ? 1 : 0;
    }

    // Usually KeyDown has prepared the scroll buffer for Space already; this covers hand scrolling
    // or rotating where it has not been built or was invalidated since.
    if ((IsHandScrolling() || IsHandRotating()) && !InLayerTransform() && !scrollBufferReady) {
        CWaitCursorScope wait;
        CMangaView::Redraw(view, window, true, true, true);
        scrollBufferReady = true;
    }
    if (t.group == TToolState::kBrush || selectPen) StrokeStep(window, pressButton, x, y, false);

    // Starts the brush-size drag that MouseMove continues from sizeDragLastX. Clearing
    // sizeDragChanged lets a drag with no horizontal movement be told from a real one. Brush tool
    // 1 is left out.
    if (keyMode == 3 && (t.group == TToolState::kBrush || selectPen) && !(t.group == TToolState::kBrush && t.brushTool == 1)) {
        sizeDragActive = true;
        sizeDragChanged = false;
        sizeDragLastX = x;
        BuildToolHint();
    }
    if (keyMode == 11) {
        std::vector<int32_t> found;
        if (doc->PickLayersAt(TruncToInt32(pressCanvas.x), TruncToInt32(pressCanvas.y), &found) && !found.empty()) {
            CWaitCursorScope wait;
            doc->SetActiveLayer(found.front());
            flags |= kEventObjectList | kEventLayerFollow;
        }
    }
    const bool stamp = t.group == TToolState::kBrush && t.brushTool == 2;
    if (canDraw && stamp) {
        // Stamping takes two presses. In mode 9 the first sets the source and leaves the target
        // pending; the next one without keys fixes the target and the offset between them. Source
        // (100, 50) and target (300, 80) give (-200, -30). Later presses keep that offset until a
        // new source is set.
        if (keyMode == 9) {
            stampSourceX = TruncToInt32(pressCanvas.x);
            stampSourceY = TruncToInt32(pressCanvas.y);
            stampSourceSet = true;
            stampTargetPending = true;
            flags |= kEventToolPalette;
        } else if (IsNoKeyHeld() && stampTargetPending) {
            stampTargetX = TruncToInt32(pressCanvas.x);
            stampTargetY = TruncToInt32(pressCanvas.y);
            stampTargetPending = false;
            SetStampOffset(stampSourceX - stampTargetX, stampSourceY - stampTargetY);
        }
    }
    if (canDraw && t.group == TToolState::kBrush && keyMode == 10 && !(align && align->active)) {
        CWaitCursorScope wait;
        // The line runs from the end of the last stroke to this press, and the press then becomes
        // the new end, so repeated Shift clicks draw a connected chain. The end must be updated
        // only after the line is drawn.
        CmdBrushStraight(window, lastStrokeEnd.x, lastStrokeEnd.y, pressCanvas.x, pressCanvas.y);
        Redraw(window);
        lastStrokeEnd = pressCanvas;
    }
    flags |= PressVectorObject(window, canDraw, x, y);
    // MouseMove measures the vertical travel of a drag zoom from this value.
    zoomDragY = y;

    if (IsPointerInCanvas() && pressButton == 0 && !InLayerTransform() &&
        ((t.IsSpoit() && IsNoKeyHeld()) || (keyMode == 8 && !stamp)) && control) {
        control->SetForeColor(doc->GetSpoitColor(TruncToInt32(pressCanvas.x), TruncToInt32(pressCanvas.y),
                                                 control->SpoitIgnoreColor, control->SpoitIgnoreDraft));
        flags |= kEventForeColor;
    }

    if (t.group == TToolState::kMove && canDraw && IsChordOk()) {
        if (layer && layer->IsVector()) {
            int32_t pickedLayer = -1, pickedObject = -1;
            // Ctrl on an image object of the active layer selects it alone. This has to come
            // before the centre is computed below, which is taken from the selected objects.
            if (PickObjectAtWindowPoint(x, y, &pickedLayer, &pickedObject) && IsKeyDown(kVirtualKeyControl) &&
                pickedLayer == doc->GetActiveLayerIndex()) {
                const CMangaVector* picked = layer->objects.Get(pickedObject);
                if (picked && picked->prop.kind == TMangaVectorProp::kImage) SelectSingleVector(&layer->objects, pickedObject);
            }
            layer->GetSelectedPointObjectsCenter(&objectsCentre.x, &objectsCentre.y);
        }
        if (t.IsMove()) {
            // Inside the selection of a pixel layer only the selected pixels move; anywhere else,
            // and on vector layers, the whole-layer move is started.
            if (IsPointerInSelection() && layer && !layer->IsVector()) {
                CWaitCursorScope wait;
                // Refused for memory, nothing is lifted and the drag moves nothing.
                pixelMoveActive = CmdLiftSelected(window, !IsKeyDown(kVirtualKeyControl));
                if (pixelMoveActive) Redraw(window);
            } else {
                layerMoveActive = true;
            }
        } else if (t.IsRotate()) {
            layerRotateActive = true;
        }
        BuildMoveOffsetText();
    }

    // A press inside the selection drags it instead of starting a new one. Once a point list has
    // been begun this is off, so the list can be continued across the selected area.
    if (canAct && t.group == TToolState::kSelect && IsNoKeyHeld() && pressButton == 0 && !selectPen &&
        IsPointerInSelection() && clickPoints.empty()) {
        selectionDrag = true;
        BuildMoveOffsetText();
    }

    if (t.IsPointListTool() && IsChordOk()) {
        const bool isSelect = t.group == TToolState::kSelect;
        if (isSelect ? canAct : canDraw) {
            if (pressButton == 0) {
                // Adding 0.5 before truncating rounds to the nearest whole pixel for positive
                // coordinates: 10.6 becomes 11 and 10.4 becomes 10.
                const Point p(TruncToInt32(snappedPressCanvas.x + 0.5), TruncToInt32(snappedPressCanvas.y + 0.5));
                const bool differs = clickPoints.empty() || clickPoints.back().x != snappedPressCanvas.x ||
                                     clickPoints.back().y != snappedPressCanvas.y;
                // A press that began a selection drag must not also place the first point.
                // Selection lists accept points with keys held; the others need no key and an
                // unlocked layer.
                if (differs && (!clickPoints.empty() || !selectionDrag) && (isSelect || IsNoKeyHeld()) &&
                    (isSelect || (layer && !layer->prop.locked)))
                    clickPoints.push_back(p);
            } else if (pressButton == 1 && !clickPoints.empty()) {
                // Button 1 takes back the last point, and its release point with it so that the
                // two lists stay in step. Emptying the list needs a redraw here, because MouseMove
                // draws the polyline only while points remain.
                clickPoints.pop_back();
                if (!releasePoints.empty()) releasePoints.pop_back();
                if (clickPoints.empty()) Redraw(window);
            }
            // The move path draws the feedback for the changed list. The pointer already stands at
            // the press, so its deltas are zero.
            MouseMove(window, pressButton, x, y);
        }
    }

    if (canDraw && t.IsFillBucket() && IsChordOk() && pressButton == 0 && control) {
        CmdFillBucket(TruncToInt32(pressCanvas.x), TruncToInt32(pressCanvas.y), control->GetForeColor(),
                      control->FillBucketExtend, GetProgramProgress());
        // The fill changed layer pixels, so the view caches are refreshed before the window is
        // redrawn from them.
        CMangaView::RefreshViewCaches(view, true, false, -1);
        Redraw(window);
        flags |= kEventLayerList | kEventObjectList | kEventNaviLayout;
    }
    // With selectionDrag set, the press is moving the existing selection, so neither the wand nor
    // the colour range replaces it.
    if (canAct && t.IsSelectWand() && IsChordOk() && !selectionDrag && pressButton == 0 && control) {
        CmdSelectAuto(window, TruncToInt32(pressCanvas.x), TruncToInt32(pressCanvas.y), GetSelectModifier(),
                      control->SelectWandExtend, GetProgramProgress());
        flags |= kEventCanvasLayout | kEventNaviLayout;
    }
    if (canAct && t.IsSelectRange() && IsChordOk() && !selectionDrag && pressButton == 0 && IsPointerInCanvas()) {
        CWaitCursorScope wait;
        CProgressScope progress(true);
        PickColorRange(window, TruncToInt32(pressCanvas.x), TruncToInt32(pressCanvas.y), GetProgramProgress());
        flags |= kEventColorRange | kEventCanvasLayout | kEventNaviLayout;
    }
    return flags;
}

}  // namespace tavu
