// The release of a mouse button: most tools act here. The stroke is committed, the dragged shapes
// are filled or selected, the selection is moved, and the gesture state of the press is cleared.
#include <cmath>

#include "document/brush_info.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/safe_math.h"
#include "image/time_ms.h"
#include "input/manga_event.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

// Describes one shape twice: x, y, w and h in canvas units, with w and h keeping the sign of the
// drag, and e and f as the unsigned size seen in the window divided by the zoom. Press (10, 10),
// pointer (30, 20), zoom 1 and an unturned view give 10, 10, 20, 10 with e = 20 and f = 10.
void CMangaEvent::ShapeGeometry(bool aspect, bool centre, double* x, double* y, double* w, double* h, double* e,
                                double* f) const {
    const Point S = snappedPressCanvas, P = snappedPointerCanvas;
    const Point Sw = snappedPressWindow, Pw = snappedPointerWindow;
    const double z = Zoom();
    *x = S.x;
    *y = S.y;
    *w = P.x - S.x;
    *h = P.y - S.y;
    *e = std::fabs(Pw.x - Sw.x) / z;
    *f = std::fabs(Pw.y - Sw.y) / z;
    // Kept signed, unlike e and f, because the turned view below needs the direction to find the
    // middle of the drag.
    double dx = Pw.x - Sw.x, dy = Pw.y - Sw.y;
    if (aspect) {
        ConstrainSquare(w, h);
        ConstrainSquare(&dx, &dy);
        *e = std::fabs(dx) / z;
        *f = std::fabs(dy) / z;
    }
    // In a turned view a box that is upright in the window is not upright on the canvas, so the
    // canvas corners cannot give its size. The middle of the drag is one point in both systems, so
    // it is converted and a box of e by f is laid around it; w and h are then no longer signed.
    if (GetViewRotation() != 0) {
        Point c;
        WindowToCanvas(Sw.x + dx * 0.5, Sw.y + dy * 0.5, &c.x, &c.y);
        *x = c.x - *e * 0.5;
        *y = c.y - *f * 0.5;
        *w = *e;
        *h = *f;
    }
    // Comes last because it replaces the results above: the press becomes the middle and the size
    // doubles. A plain drag of 20 by 10 from (10, 10) becomes x = -10, y = 0, w = 40, h = 20.
    if (centre) {
        *e *= 2;
        *f *= 2;
        *x = S.x - *e * 0.5;
        *y = S.y - *f * 0.5;
        *w = *e;
        *h = *f;
    }
}

// The order of the blocks matters. Guide drags end first, even when no press was accepted; then
// the stroke is settled, then the tools act on the press state, and that state is cleared at the
// end. The result combines the event flags of the parts that ran.
uint32_t CMangaEvent::MouseUp(platform::HWND window, uint8_t releaseButton, int32_t x, int32_t y) {
    pressSeen = false;
    strokeStarted = false;
    uint32_t flags = 0;
    CMangaAlign* align = Align();
    // Read before vertexDragged is cleared below. shapeOk needs it, so that dragging a guide point
    // does not also fill or select a shape.
    const bool curveVertexDragged = align && align->vertexDragged;
    if (align) {
        // After the drag both lists agree again. DoubleClick relies on this: it falls back on
        // curveWork when a new definition has too few points.
        if (align->curveDragged) {
            align->curveDragged = 0;
            align->curveWork = align->curvePoints;
            Redraw(window);
        }
        if (align->rotateDragged) {
            align->rotateDragged = 0;
            align->curveWork = align->curvePoints;
            align->rotateAngle = 0;
            Redraw(window);
        }
        align->vertexDragged = 0;
        align->vertexIndex = -1;
        align->definitionCtrl = 0;
        // With Ctrl the drag itself defines an ellipse guide. If it is too short BuildEllipseGuide
        // returns false and the guide stays active, so the definition can go on; without Ctrl it
        // is DoubleClick that ends it.
        if (align->active && IsKeyDown(kVirtualKeyControl) && align->GetSnapMode() == 6) {
            if (BuildEllipseGuide(true)) {
                align->active = false;
                align->curveDragged = 0;
                align->curveWork = align->curvePoints;
                align->completionTime = int32_t(GetTimeMs());
                align->ellipse = 1;
                align->ellipsePending = 1;
            }
            Redraw(window);
            flags |= kEventSnapPanel;
        }
    }
    // Below this point view, its info and the document are used without another check.
    if (!buttonDown || !view || !view->info || !Document()) {
        // A stroke can only be under way after an accepted press; one left over is taken back.
        if (strokeDirty) DiscardStroke(window);
        Reset(false);
        return flags;
    }

    const TToolState& t = Tool();
    CMangaLayer* layer = ActiveLayer();
    const uint8_t mode = GetSelectModifier();
    const CMangaSystem* settings = Settings();
    // selectPen makes the layer count as usable even when it is hidden, locked or absent, so layer
    // can be null while layerUsable is true.
    const bool selectPen = settings && settings->selectPen;
    const bool layerUsable = selectPen || (layer && layer->prop.visible && !layer->prop.locked);
    const bool drawingAllowed = button != 2 && !InLayerTransform();
    const bool usableAllowed = layerUsable && drawingAllowed;
    // Button 1 paints with the back colour and the others with the fore colour; opaque black
    // stands in when there is no control.
    const uint32_t colour = control ? (releaseButton == 1 ? control->GetBackColor() : control->GetForeColor())
                                    : 0xff000000u;
    const uint8_t fillAlpha = control ? control->FillAlpha : 255;

    if (strokeDirty) {
        // An active tablet pen whose stroke needs no buffering is not committed here, and the
        // discard below leaves it alone too. In the other cases the release adds a last point at
        // full pressure, with an altitude of -1 for button 1 and 0 otherwise.
        if (layerUsable && (!IsTabletPenActive() || NeedsBufferedStroke())) {
            TStrokePoint release;
            release.pos = Point(x, y);
            release.pressure = 1.0;
            release.altitude = releaseButton == 1 ? -1.0 : 0.0;
            release.time = GetTimeMs();
            flags |= CommitStroke(window, release);
        }
        // A stroke that could not be committed (the layer was hidden or locked meanwhile, or the
        // tool changed) is taken back rather than left painted without an undo step.
        if (strokeDirty && !IsTabletPenActive()) DiscardStroke(window);
    }

    const bool fillGroup = t.group == TToolState::kFill;
    const bool selectGroup = t.group == TToolState::kSelect;
    const bool aspect = (fillGroup && control && control->FillAspect) || (selectGroup && control && control->SelectAspect);
    const bool centre = (fillGroup && control && control->FillCenter) || (selectGroup && control && control->SelectCenter);
    const bool viewPlain = !view->info->IsTransformed();
    // Selecting accepts button 0 alone, while fills take the other buttons too because the button
    // chooses their colour.
    const bool shapeOk = !curveVertexDragged && (!selectGroup || releaseButton == 0);
    // A dragged selection counts as unmoved while both distances truncate to 0, so 0.9 pixels is
    // still a click and 1.0 is a move. A real move must not start a new selection here; it is
    // carried out by CmdSelectMove further down.
    const bool notMoved = !selectionDrag || (TruncToInt32(x - pressWindow.x) == 0 && TruncToInt32(y - pressWindow.y) == 0);

    const bool rectTool = t.IsFillRect() || t.IsFillRectFrame() || t.IsSelectRect() ||
                          (t.group == TToolState::kObject && viewPlain);
    if (rectTool && shapeOk) {
        CWaitCursorScope wait;
        if (IsChordOk() && CanUseShapeTool()) {
            if (t.IsFillRect() || t.IsFillRectFrame() || t.IsSelectRect()) {
                double sx, sy, sw, sh, se, sf;
                ShapeGeometry(aspect, centre, &sx, &sy, &sw, &sh, &se, &sf);
                // The fill is skipped when both descriptions have no area: a level drag of 20 by 0
                // gives 0 for both products.
                if (usableAllowed && (t.IsFillRect() || t.IsFillRectFrame()) && (sw * sh != 0 || se * sf != 0)) {
                    if (t.IsFillRect())
                        CmdFillRect(window, sx, sy, sw, sh, se, sf, colour, fillAlpha);
                    else
                        CmdFillRectFrame(window, sx, sy, sw, sh, se, sf, colour, fillAlpha);
                    Redraw(window);
                    flags |= kEventLayerList | kEventObjectLayout | kEventFillerLayout;
                }
                // A fill also ends in the else branch, after its own Redraw.
                if (drawingAllowed && t.IsSelectRect() && notMoved) {
                    CmdSelectRect(window, sx, sy, sw, sh, se, sf, mode);
                    Redraw(window);
                } else {
                    view->PresentWithoutComposite(window);
                }
            } else if (drawingAllowed && !t.IsObjectSubTool5() && !anchor.IsDragging() && !anchor.undoPushed) {
                // The rectangle is cut to whole canvas pixels before it is scaled. Press 10.6 and
                // pointer 15.2 at zoom 2 give px = 10, dx = 5 and a window width of 10. A drag to
                // the left or upwards passes a negative size.
                const int32_t px = TruncToInt32(pressCanvas.x), py = TruncToInt32(pressCanvas.y);
                const int32_t dx = TruncToInt32(pointerCanvas.x - px), dy = TruncToInt32(pointerCanvas.y - py);
                const int32_t objectMode = keyState->IsShiftHeld() ? 1 : keyState->IsCtrlHeld() ? 2 : 0;
                double wx, wy;
                CanvasToWindowPoint(px, py, &wx, &wy);
                CmdSelectObjectsInRect(window, TruncToInt32(wx), TruncToInt32(wy), TruncToInt32(dx * Zoom()),
                                       TruncToInt32(dy * Zoom()), objectMode);
                Redraw(window);
                flags |= kEventObjectLayout | kEventFillerLayout;
            }
        }
    }
    if (shapeOk && t.IsObjectSubTool5()) {
        CWaitCursorScope wait;
        const bool ctrl = IsKeyDown(kVirtualKeyControl);
        const int32_t x0 = TruncToInt32(pressCanvas.x), y0 = TruncToInt32(pressCanvas.y);
        int32_t x1 = TruncToInt32(pointerCanvas.x), y1 = TruncToInt32(pointerCanvas.y);
        // With Shift down the end is pulled onto the row or column of the start, so the dividing
        // line runs level or upright.
        ConstrainAxis(x0, y0, &x1, &y1);
        CmdDivFrame(window, x0, y0, x1, y1, ctrl);
        CMangaView::RefreshViewCaches(view, true, false, -1);
        Redraw(window);
        flags |= kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout;
    }
    // Follows the rectangle branch step by step, so a rule changed in one usually belongs in the
    // other.
    if ((t.IsFillEllipse() || t.IsSelectEllipse()) && shapeOk) {
        CWaitCursorScope wait;
        if (IsChordOk() && CanUseShapeTool()) {
            double sx, sy, sw, sh, se, sf;
            ShapeGeometry(aspect, centre, &sx, &sy, &sw, &sh, &se, &sf);
            if (usableAllowed && t.IsFillEllipse() && (sw * sh != 0 || se * sf != 0)) {
                CmdFillEllipse(window, sx, sy, sw, sh, se, sf, colour, fillAlpha);
                Redraw(window);
                flags |= kEventLayerList | kEventObjectLayout | kEventFillerLayout;
            }
            if (drawingAllowed && t.IsSelectEllipse() && notMoved) {
                CmdSelectEllipse(window, sx, sy, sw, sh, se, sf, mode);
                Redraw(window);
            } else {
                view->PresentWithoutComposite(window);
            }
        }
    }
    if (t.IsCommand(0) && usableAllowed) {
        CmdBrushStraight(window, pressCanvas.x, pressCanvas.y, pointerCanvas.x, pointerCanvas.y);
        Redraw(window);
    }
    // Must run before the selection move below, because FinishPointList looks at selectionDrag.
    // While it is set the points are just thrown away; cleared too early, the path of the move
    // would become a new selection.
    if (drawingAllowed && t.IsSelectRope()) flags |= FinishPointList(window);
    if (drawingAllowed && selectGroup && selectionDrag) {
        // Rounds to the nearest whole pixel with halves going up: 2.5 gives 3 and -2.5 gives -2. A
        // move that rounds to nothing issues no command, but the drag still ends.
        const int32_t dx = TruncToInt32(std::floor(SelectionDragDX() + 0.5));
        const int32_t dy = TruncToInt32(std::floor(SelectionDragDY() + 0.5));
        if (dx != 0 || dy != 0) CmdSelectMove(window, dx, dy);
        selectionDrag = false;
    }
    // The list grows by one point per release until FinishPointList empties it; a coordinate of
    // 12.6 is stored as 13.
    if (usableAllowed && t.IsPointListTool() && IsChordOk() && releaseButton == 0)
        releasePoints.push_back(Point(TruncToInt32(snappedPointerCanvas.x + 0.5),
                                      TruncToInt32(snappedPointerCanvas.y + 0.5)));
    if (buttonDown && t.IsRuler()) Redraw(window);
    if (usableAllowed && buttonDown && t.IsGradation() && IsChordOk()) {
        const int32_t x0 = TruncToInt32(snappedPressCanvas.x), y0 = TruncToInt32(snappedPressCanvas.y);
        int32_t x1 = TruncToInt32(snappedPointerCanvas.x), y1 = TruncToInt32(snappedPointerCanvas.y);
        ConstrainAxis(x0, y0, &x1, &y1);
        // Cleared before the command, so code that looks at the flag while the gradation is being
        // made sees the drag as over.
        buttonDown = false;
        CmdGradation(window, x0, y0, x1, y1, GetProgramProgress());
        flags |=
            kEventLayerList | kEventNaviRedraw | kEventObjectLayout | kEventCanvasLayout | kEventFillerLayout;
    }
    if (IsHandScrolling() || IsHandRotating()) {
        // While a key is still held the scroll is left unfinished, though the navigator is told to
        // redraw either way.
        if (keys.NoKeyHeld()) FinishScroll(window);
        flags |= kEventNaviRedraw;
    }
    if (keyDuringStroke) FinishScroll(window);
    if (sizeDragActive) {
        sizeDragActive = false;
        // A size drag released without a change copies R back into size.
        if (!sizeDragChanged)
            if (CBrushInfo* brush = StrokeBrush()) brush->size = brush->R;
        flags |= kEventBrushSize | kEventBrushWindow;
        Redraw(window);
    }
    if (usableAllowed && (t.IsMove() || t.IsRotate())) {
        CWaitCursorScope wait;
        // MoveLayerDrags has already shown the move or turn step by step; these commands make it
        // final. The rotation uses the same objectsCentre as the steps did. The three flags are
        // dropped together afterwards, so the next release does not commit again.
        if (layerMoveActive) flags |= CmdCommitMove(window, 1);
        if (pixelMoveActive) flags |= CmdMoveSelected(window);
        if (layerRotateActive) flags |= CmdRotateLayer(window, objectsCentre.x, objectsCentre.y);
        layerMoveActive = pixelMoveActive = layerRotateActive = false;
    }
    // MoveObjectEdits has already written the new points into the object, so no command is needed,
    // just fresh caches and lists. The hover is updated even when the layer has no current object.
    if (anchor.vertexDrag || anchor.transformDrag || anchor.widthDrag) {
        if (layer && layer->IsVector() && layer->objects.GetCurrent()) {
            view->dragging = false;
            view->dragPart = -1;
            CMangaView::RefreshViewCaches(view, true, false, -1);
            Redraw(window);
            flags |= kEventLayerList | kEventObjectList | kEventNaviRedraw;
        }
        UpdateAnchorHover(window, x, y);
    }
    // A grab moves the layer's offset just as a layer move does, so it is committed by the same
    // command.
    if (anchor.objectGrab) {
        CWaitCursorScope wait;
        flags |= CmdCommitMove(window, 1);
        UpdateAnchorHover(window, x, y);
    }
    if (InLayerTransform()) UpdateTransformHover(window, x, y);
    // A drag that has already zoomed must not zoom once more when the button comes up.
    if (!zoomDragged) {
        // Mode 6 is Space with Ctrl and mode 7 adds Alt. Both zoom about the pointer, whereas the
        // zoom tools below use the centre.
        if (keyMode == 6 || keyMode == 7) {
            {
                CWaitCursorScope wait;
                if (keyMode == 7)
                    view->ZoomOutAtPoint(window, TruncToInt32(pointerWindow.x), TruncToInt32(pointerWindow.y));
                else
                    view->ZoomInAtPoint(window, TruncToInt32(pointerWindow.x), TruncToInt32(pointerWindow.y));
            }
            view->ResetLastDrawOffset();
            scrollBufferReady = false;
            zoomDragY = y;
            zoomDragged = false;
            flags |= kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
        }
        // Asking for no held key keeps a click made with Space and Ctrl down from zooming a second
        // time through the tool.
        if ((t.IsZoomIn() || t.IsZoomOut()) && releaseButton == 0 && IsNoKeyHeld() && !InLayerTransform()) {
            {
                CWaitCursorScope wait;
                if (t.IsZoomIn())
                    view->ZoomInAtCenter(window);
                else
                    view->ZoomOutAtCenter(window);
            }
            zoomDragY = y;
            zoomDragged = false;
            flags |= kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
        }
    }

    // The gesture state goes last because the blocks above still read anchor, button and
    // buttonDown.
    anchor.Reset();
    transformHandle = -1;
    transformDragScale = transformDragMove = transformDragRotate = false;
    if (NoShortcutKeyDown()) ResyncKeys(window);
    buttonDown = false;
    button = 0;
    view->dragging = false;
    view->dragPart = -1;
    keyDuringStroke = false;
    zoomDragged = false;
    return flags;
}

// --- Double click.

uint32_t CMangaEvent::FinishPointList(platform::HWND window) {
    // With nothing collected no command runs and no flag is raised, so a repeated call is
    // harmless.
    if (clickPoints.empty()) return 0;
    CWaitCursorScope wait;
    const TToolState& t = Tool();
    const uint8_t mode = GetSelectModifier();
    // Point lists take the fore colour whatever the button, unlike the shapes in MouseUp.
    const uint32_t colour = control ? control->GetForeColor() : 0xff000000u;
    const uint8_t alpha = control ? control->FillAlpha : 255;
    if (t.IsFillPolygon()) CmdFillPolygon(window, clickPoints, colour, alpha);
    if (t.IsFillLine()) CmdFillLine(window, clickPoints, colour, alpha);
    if (t.IsFillFrame()) CmdFillFrame(window, clickPoints, colour, alpha);
    // During a selection drag the points trace the move and not a new outline, so they are not
    // turned into a selection.
    if ((t.IsSelectRope() || t.IsSelectPolygon()) && !selectionDrag) CmdSelectPolygon(window, clickPoints, mode);
    // Swapping with empty temporaries clears both lists together, whether or not a command used
    // them, so the next click starts a new shape.
    Points().swap(clickPoints);
    Points().swap(releasePoints);
    Redraw(window);
    return kEventLayerList | kEventObjectList | kEventNaviRedraw | kEventFillerLayout;
}

uint32_t CMangaEvent::DoubleClick(platform::HWND window) {
    pointListClosed = true;
    uint32_t flags = 0;
    const TToolState& t = Tool();
    if (t.IsPointListTool() && keyState->IsShiftCtrlChordOrNone()) flags = FinishPointList(window);
    CMangaAlign* align = Align();
    // Ctrl is excluded because with it the release in MouseUp builds an ellipse guide instead.
    if (align && align->active && IsNoKeyHeld() && align->GetSnapMode() == 6 && !IsKeyDown(kVirtualKeyControl)) {
        align->active = false;
        align->curveDragged = 0;
        // Fewer than three points make no curve, so the previous guide is restored from curveWork.
        // Otherwise the new points are copied there and the guide is marked as not being an
        // ellipse.
        if (align->curvePoints.size() < 3) {
            align->curvePoints = align->curveWork;
        } else {
            align->curveWork = align->curvePoints;
            align->completionTime = int32_t(GetTimeMs());
            align->ellipse = 0;
            align->ellipsePending = 0;
        }
        Redraw(window);
        flags |= kEventSnapPanel;
    }
    // A double click with the rope ends with no selection, even if FinishPointList has just made
    // one.
    if (t.IsSelectRope() && keyState->IsShiftCtrlChordOrNone()) {
        Points().swap(clickPoints);
        Points().swap(releasePoints);
        CmdSelectClear(window);
        Redraw(window);
    }
    // Sets the view upright again, for the rotate tool as well as for a rotation entered by key.
    if ((t.IsHandRotate() || handRotateEntered) && view && view->info) {
        CWaitCursorScope wait;
        view->SetRotation(window, 0.0, true, true);
        view->UpdateScrollPositions();
        FinishScroll(window);
        doubleClickTime = int32_t(GetTimeMs());
        flags |= kEventNaviRedraw;
    }
    return flags;
}

}  // namespace tavu
