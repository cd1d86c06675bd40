// The controller's construction, reset, shared predicates and the view entries of the navigator
// and the window.
#include "input/manga_event.h"

#include <algorithm>
#include <cmath>

#include "brush/manga_brush.h"
#include "document/brush_info.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/noise_image.h"
#include "image/safe_math.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "support/tablet.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

// Clears the flags and the insert position only. The hover indices, points, rectStart and pivot
// keep their old values, so they mean nothing unless the matching flag is set again.
void CAnchorInfo::Reset() {
    vertexHover = segmentHover = objectHover = false;
    vertexDrag = transformDrag = objectGrab = widthDrag = false;
    undoPushed = false;
    segmentIndex = -1;
    insertPoint = CVector2<double>();
}

// The key state reads this controller's own sequence through the pointer it gets here, which is
// one reason the class cannot be copied. Reset runs before Attach, while every link is still null
// and no stroke is dirty, so it touches only the controller's own fields.
CMangaEvent::CMangaEvent() : brush(new CMangaBrush), keyState(new CMangaKeyState(&keys)) {
    Reset(true);
    InitNoiseImage();
}

CMangaEvent::~CMangaEvent() {
    delete keyState;
}

// Stores borrowed pointers and resets nothing. Links may be null: the accessors below then answer
// null, a neutral value or, for the tool, the program's shared record.
void CMangaEvent::Attach(CMangaView* viewLink, TToolState* toolLink, CMangaUndo* undoLink,
                         CMangaControl* controlLink, CTablet* tabletLink, CStrokeAnalyzer* analyzerLink) {
    view = viewLink;
    tool = toolLink;
    undo = undoLink;
    control = controlLink;
    tablet = tabletLink;
    strokeAnalyzer = analyzerLink;
}

// --- Context.

CMangaEngine* CMangaEvent::Document() const {
    // Looked up through the view on each call, so the controller follows whatever document the
    // view shows at that moment.
    return view ? view->document : nullptr;
}

CMangaAlign* CMangaEvent::Align() const {
    CMangaEngine* doc = Document();
    return doc ? doc->align : nullptr;
}

const CMangaSystem* CMangaEvent::Settings() const {
    CMangaEngine* doc = Document();
    return doc ? doc->system : nullptr;
}

TToolState& CMangaEvent::Tool() const {
    return tool ? *tool : GetCurrentTool();
}

CMangaLayer* CMangaEvent::ActiveLayer() const {
    CMangaEngine* doc = Document();
    return doc ? doc->GetActiveLayer() : nullptr;
}

CMangaSelect* CMangaEvent::ActiveSelect() const {
    CMangaEngine* doc = Document();
    return doc ? doc->GetActiveSelect() : nullptr;
}

CBrushInfo* CMangaEvent::StrokeBrush() const {
    return control ? control->stroke.GetBrushInfo() : nullptr;
}

bool CMangaEvent::SelectPenOn() const {
    const CMangaSystem* s = Settings();
    return s && s->selectPen;
}

bool CMangaEvent::InLayerTransform() const {
    return view && view->transformActive;
}

double CMangaEvent::Zoom() const {
    // A zoom of 1.0 without a view matches the conversions below, which then pass points through
    // unchanged.
    return view && view->info ? view->info->zoom : 1.0;
}

void CMangaEvent::WindowToCanvas(double x, double y, double* cx, double* cy) const {
    if (view && view->info) {
        view->WindowToCanvas(x, y, cx, cy);
    } else {
        *cx = x;
        *cy = y;
    }
}

void CMangaEvent::CanvasToWindowPoint(double x, double y, double* wx, double* wy) const {
    if (view && view->info) {
        view->CanvasToWindow(x, y, wx, wy);
    } else {
        *wx = x;
        *wy = y;
    }
}

double CMangaEvent::GetViewRotation() const {
    return view && view->info ? view->info->angle : 0.0;
}

void CMangaEvent::CanvasToView(double x, double y, double* wx, double* wy) const {
    if (view && view->info) {
        view->info->CanvasToView(x, y, wx, wy);
    } else {
        *wx = x;
        *wy = y;
    }
}

void CMangaEvent::Redraw(platform::HWND window) const {
    CMangaView::Redraw(view, window, true, false, false);
}

// --- Reset.

void CMangaEvent::Reset(bool clearKeys) {
    selectionDrag = false;
    pressSeen = false;
    buttonDown = false;
    button = 0;
    stampSourceSet = false;
    // A stroke under way is taken back: nothing stays painted without its undo step.
    if (strokeDirty) DiscardStroke(nullptr);
    // The flag falls only after the discard above has run, and the stroke's samples are cleared
    // later still, so the discard finds the stroke as it was left.
    strokeDirty = false;
    workGridsInUse = false;
    pointListClosed = false;
    // Swapping with an empty temporary also releases the list's memory, which clear() would keep.
    Points().swap(clickPoints);
    Points().swap(releasePoints);
    if (control) control->stroke.Clear();
    ResetGesture(clearKeys);
}

// Drops the drags that belong to a key mode, a layer or the brush size. It leaves selectionDrag
// and buttonDown alone, so after this call by itself IsIdle can still answer false; Reset clears
// those two first.
void CMangaEvent::ResetGesture(bool clearKeys) {
    handScrollEntered = false;
    handRotateEntered = false;
    layerMoveActive = false;
    layerRotateActive = false;
    pixelMoveActive = false;
    objectsCentre = Point();
    sizeDragActive = false;
    sizeDragChanged = false;
    // Mode and key sequence go together, because a temporary mode must not outlive the keys that
    // chose it.
    if (clearKeys) {
        keyMode = 0;
        keys.Clear();
    }
}

void CMangaEvent::ResyncKeys(platform::HWND window) {
    // The sequence is emptied first so that the mode is worked out again without the stale keys.
    keys.Clear();
    UpdateKeyMode(window);
}

// --- Predicates.

double CMangaEvent::SelectionDragDX() const {
    // Uses the plain positions, not the snapped ones, and answers 0 outside a drag, so callers can
    // add the offset without asking first.
    return selectionDrag ? pointerCanvas.x - pressCanvas.x : 0.0;
}

double CMangaEvent::SelectionDragDY() const {
    return selectionDrag ? pointerCanvas.y - pressCanvas.y : 0.0;
}

bool CMangaEvent::IsIdle() const {
    // Only the layer, pixel and selection drags count here. A pressed button or a running brush
    // stroke does not make the controller busy by this test.
    return !layerMoveActive && !pixelMoveActive && !layerRotateActive && !selectionDrag;
}

bool CMangaEvent::IsZoomInMode() const {
    // A key mode overrides the tool: with the zoom-in tool chosen and mode 1 held, a click does
    // not zoom.
    return keyMode == 6 || (keyMode == 0 && Tool().IsZoomIn());
}

bool CMangaEvent::IsZoomOutMode() const {
    return keyMode == 7 || (keyMode == 0 && Tool().IsZoomOut());
}

bool CMangaEvent::IsHandScrolling() const {
    const TToolState& t = Tool();
    if (!IsIdle() || t.IsHandRotate()) return false;
    // Two ways lead here: the temporary key mode, which must also have been entered, or the hand
    // tool itself. Only the tool is held back during a layer transform. The opposite hand tool has
    // already ruled out both above.
    return (handScrollEntered && keyMode == 1 && buttonDown) || (t.IsHandMove() && buttonDown && !InLayerTransform());
}

bool CMangaEvent::IsHandRotating() const {
    const TToolState& t = Tool();
    if (!IsIdle() || t.IsHandMove()) return false;
    return (handRotateEntered && keyMode == 2 && buttonDown) ||
           (t.IsHandRotate() && buttonDown && !InLayerTransform());
}

uint8_t CMangaEvent::GetSelectModifier() const {
    if (keyState->IsCtrlHeld()) return 2;
    if (keyState->IsShiftHeld()) return 1;
    return 0;
}

bool CMangaEvent::IsPointerInCanvas() const {
    CMangaEngine* doc = Document();
    if (!doc) return false;
    // The far edges are excluded: on a canvas 100 wide, 99.9 is inside and 100 is outside.
    return pointerCanvas.x >= 0 && pointerCanvas.x < doc->width && pointerCanvas.y >= 0 &&
           pointerCanvas.y < doc->height;
}

uint8_t CMangaEvent::SelectionValueAtPointer() const {
    CMangaSelect* select = ActiveSelect();
    // No selection, or an empty one, counts as fully selected, so painting is not masked.
    // IsPointerInSelection has to test for this case itself, since it answers false there.
    if (!select || select->IsEmpty()) return 255;
    CMangaEngine* doc = Document();
    const int32_t x = TruncToInt32(pointerCanvas.x), y = TruncToInt32(pointerCanvas.y);
    // Negative positions are tested before truncation, because -0.4 would truncate to 0 and pass
    // for the first pixel.
    if (!doc || pointerCanvas.x < 0 || pointerCanvas.y < 0 || x >= doc->width || y >= doc->height) return 0;
    return select->mask.GetPixel(x, y);
}

bool CMangaEvent::IsPointerInSelection() const {
    CMangaSelect* select = ActiveSelect();
    if (!select || select->IsEmpty()) return false;
    return SelectionValueAtPointer() != 0;
}

bool CMangaEvent::CanBrushPaintHere() const {
    CBrushInfo* brush = StrokeBrush();
    if (!brush) return false;
    if (SelectPenOn()) return true;
    const TToolState& t = Tool();
    // The layer rule below concerns only tool 0 of the brush group; other tools, like the
    // selection pen above, pass with whatever brush is set.
    if (!(t.group == TToolState::kBrush && t.brushTool == 0)) return true;
    CMangaLayer* layer = ActiveLayer();
    // Without an active layer the answer is still true, so a caller that needs a layer has to
    // check for one separately.
    if (layer && layer->kind == CMangaLayer::kKind1 && (brush->type == 2 || brush->type == 5 || brush->type == 8))
        return false;
    return true;
}

bool CMangaEvent::CanUseShapeTool() const {
    CMangaLayer* layer = ActiveLayer();
    if (!layer) return false;
    const TToolState& t = Tool();
    const bool transformed = view && view->info && view->info->IsTransformed();
    // Only these three shapes are refused, and only when a vector layer meets a transformed view;
    // raster layers take them in any view.
    if (layer->IsVector() && transformed && (t.IsFillRect() || t.IsFillEllipse() || t.IsFillRectFrame())) return false;
    return true;
}

bool CMangaEvent::IsTabletPenActive() const {
    return tablet && tablet->open && tablet->penActive;
}

bool CMangaEvent::NeedsBufferedStroke() const {
    if (control && control->TabletMouse) return true;
    CBrushInfo* brush = StrokeBrush();
    // A missing brush falls on the buffered side, as does a size above 100; exactly 100 does not.
    if (!brush) return true;
    if (brush->size > 100) return true;  // the width at full pressure is the drawing size
    if (brush->type == 5) return true;
    // Type 14 changes its answer once the stroke has started, so a result taken before the first
    // sample must not be kept.
    if (strokeStarted && brush->type == 14) return true;
    return false;
}

bool CMangaEvent::IsOverTextObject(int32_t x, int32_t y) const {
    if (!Tool().IsText() || !IsNoKeyHeld()) return false;
    CMangaLayer* layer = ActiveLayer();
    if (!layer || layer->prop.locked || !layer->IsVector()) return false;
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        const CMangaVector* object = layer->objects.Get(i);
        // Hidden text does not count as a hit, which lets CanPlaceTextAt accept a spot above it.
        if (object && object->prop.visible && object->prop.kind == TMangaVectorProp::kText &&
            object->GetBounds().Contains(x, y))
            return true;
    }
    return false;
}

bool CMangaEvent::CanPlaceTextAt(int32_t x, int32_t y) const {
    // These guards repeat those of IsOverTextObject on purpose. That method answers false both for
    // a free spot and for a locked or raster layer, so negating it alone would allow text on a
    // locked layer.
    if (!Tool().IsText() || !IsNoKeyHeld()) return false;
    CMangaLayer* layer = ActiveLayer();
    if (!layer || layer->prop.locked || !layer->IsVector()) return false;
    return !IsOverTextObject(x, y);
}

bool CMangaEvent::PickTextObjectAtPress(int32_t* index) const {
    if (IsKeyDown(0x20) || IsKeyDown(0x1D)) return false;
    if (!Tool().IsText() || !IsNoKeyHeld()) return false;
    CMangaLayer* layer = ActiveLayer();
    if (!layer || layer->prop.locked || !layer->IsVector()) return false;
    // Reads the current pointer position, not pressCanvas, so it has to be called while the
    // pointer is still where the press happened.
    const int32_t x = TruncToInt32(pointerCanvas.x), y = TruncToInt32(pointerCanvas.y);
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        const CMangaVector* object = layer->objects.Get(i);
        if (object && object->prop.visible && object->prop.kind == TMangaVectorProp::kText &&
            object->GetBounds().Contains(x, y)) {
            // The lowest index wins where text objects overlap. On failure the index is left
            // unwritten.
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

// --- Guides.

bool CMangaEvent::BuildEllipseGuide(bool require) {
    CMangaAlign* align = Align();
    if (!align) return false;
    // Emptied before the size test, so a refused drag leaves no old guide behind.
    align->curvePoints.clear();
    // The drag's bounding box gives the ellipse: its midpoint is the centre and a, b are signed
    // half extents. A press at (0, 0) with the pointer at (20, 10) gives centre (10, 5), a = 10
    // and b = 5.
    const Point c((pointerCanvas.x + pressCanvas.x) / 2, (pointerCanvas.y + pressCanvas.y) / 2);
    const double a = pointerCanvas.x - c.x, b = pointerCanvas.y - c.y;
    // The product of the half extents is tested, so a long but flat drag fails too. A 6 by 6 drag
    // gives 3 * 3 = 9 and is refused; 8 by 6 gives 12 and passes.
    if (require && std::fabs(a) * std::fabs(b) <= 9) return false;
    // Steps 0 and 32 fall on the same place and close the curve. In the example above step 0 gives
    // (10, 10) and step 8, a quarter turn, gives (20, 5).
    for (int32_t i = 0; i <= 32; ++i) {
        const double t = double(i) / 32 * 2 * 3.14159265358979323846;
        align->curvePoints.push_back(Point(c.x + std::sin(t) * a, c.y + std::cos(t) * b));
    }
    return true;
}

namespace {

// A canvas point of a guide as the window shows it.
CVector2<double> GuideToWindow(const CMangaView* view, double x, double y) {
    // Starts as the canvas point itself, which is the answer when there is no view to convert
    // with.
    CVector2<double> p(x, y);
    if (!view || !view->info) return p;
    if (view->IsBitmapPriority())
        view->CanvasToWindow(x, y, &p.x, &p.y);
    else
        view->info->CanvasToView(x, y, &p.x, &p.y);
    return p;
}

}  // namespace

int32_t CMangaEvent::NearestCurveControlPoint() const {
    CMangaAlign* align = Align();
    // Control points can be picked only in curve mode, with Ctrl down, while the guide is not
    // active and is not an ellipse.
    if (!align || align->active || align->GetSnapMode() != 6 || align->ellipse || !IsKeyDown(kVirtualKeyControl))
        return -1;
    const Point ptr = GuideToWindow(view, align->pointer.x, align->pointer.y);
    int32_t best = -1;
    // The search radius in window pixels. The comparison is strict, so a point exactly 8 away is
    // missed and equal distances keep the first: 5, 3, 3 picks index 1.
    double bestDistance = 8;
    for (size_t i = 0; i < align->curvePoints.size(); ++i) {
        const Point p = GuideToWindow(view, align->curvePoints[i].x, align->curvePoints[i].y);
        const double d = std::hypot(p.x - ptr.x, p.y - ptr.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = int32_t(i);
        }
    }
    return best;
}

int32_t CMangaEvent::NearestCurveSample(double* distance) const {
    CMangaAlign* align = Align();
    double bestDistance = 100;
    int32_t best = -1;
    if (align) {
        const Point ptr = GuideToWindow(view, align->pointer.x, align->pointer.y);
        for (size_t i = 0; i < align->sampledCurve.size(); ++i) {
            // Samples are compared without conversion, unlike the control points above, so
            // sampledCurve must already hold the same window coordinates that GuideToWindow
            // returns for the pointer.
            const Point& p = align->sampledCurve[i];
            const double d = std::hypot(p.x - ptr.x, p.y - ptr.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = int32_t(i);
            }
        }
    }
    // Written even when nothing was found; it is then 100, the search limit, together with the
    // result -1.
    if (distance) *distance = bestDistance;
    return best;
}

// --- View entries.

uint32_t CMangaEvent::RotateViewStep(platform::HWND window, bool direction, int32_t step) {
    if (!view || !view->info) return 0;
    // A step that cannot divide a turn (zero or negative, from a damaged setting) is held at 1.
    step = std::clamp(step, 1, 360);
    CWaitCursorScope wait;
    const double degrees = view->info->angle * 180.0 / 3.14159265358979323846;
    // Rounds to the nearest whole degree, halves away from zero, so that the small error of the
    // radian conversion cannot leave the angle just short of a multiple of the step.
    int32_t d = TruncToInt32(degrees < 0 ? std::ceil(degrees - 0.5) : std::floor(degrees + 0.5));
    const int32_t r = d % step;
    // The distance up to the next multiple; on a multiple it is a whole step. At 50 degrees with
    // step 45, r is 5 and c is 40, so turning up ends at 90.
    int32_t c = step - r;
    // A mirrored view shows turns the other way round, so the direction is swapped to match what
    // the user sees.
    if (view->info->IsMirrored()) direction = !direction;
    if (direction) {
        // Turns c into the distance down to the previous multiple: at 50 degrees it becomes 45 -
        // 40 = 5 and the view goes to 45. At exactly 45 c stays 45 and the view goes to 0.
        if (c != step) c = step - c;
        d -= c;
    } else {
        d += c;
    }
    view->SetRotation(window, d * 3.14159265358979323846 / 180.0, true, true);
    view->UpdateScrollPositions();
    return kEventNaviRedraw;
}

void CMangaEvent::CenterViewOn(platform::HWND window, int32_t x, int32_t y, bool flag) {
    if (view && view->info) view->CenterOnAndRedraw(window, x, y, flag);
}

void CMangaEvent::ZoomViewAndCenter(platform::HWND window, int32_t x, int32_t y, int32_t steps) {
    if (!view || !view->info) return;
    // Each step is one percent of the current zoom: 10 steps take a zoom of 2 to 1.8, and negative
    // steps enlarge. At 100 steps the product reaches 0, so the limits rest with SetZoomClamped.
    view->info->SetZoomClamped((1.0 - 0.01 * steps) * view->info->zoom);
    view->CenterOnAndRedraw(window, x, y, true);
}

uint32_t CMangaEvent::ZoomInAtPointer(platform::HWND window) {
    if (!view || !view->info) return 0;
    CWaitCursorScope wait;
    // Uses the last recorded pointer position, which must be up to date in this window's pixels
    // when the call comes.
    view->ZoomInAtPoint(window, TruncToInt32(pointerWindow.x), TruncToInt32(pointerWindow.y));
    return kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
}

uint32_t CMangaEvent::ZoomOutAtPointer(platform::HWND window) {
    if (!view || !view->info) return 0;
    CWaitCursorScope wait;
    view->ZoomOutAtPoint(window, TruncToInt32(pointerWindow.x), TruncToInt32(pointerWindow.y));
    return kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
}

uint32_t CMangaEvent::ZoomInAtCentre(platform::HWND window) {
    if (!view || !view->info) return 0;
    CWaitCursorScope wait;
    view->ZoomInAtCenter(window);
    return kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
}

uint32_t CMangaEvent::ZoomOutAtCentre(platform::HWND window) {
    if (!view || !view->info) return 0;
    CWaitCursorScope wait;
    view->ZoomOutAtCenter(window);
    return kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
}

uint32_t CMangaEvent::SetZoomAtCentre(platform::HWND window, double zoom) {
    if (!view || !view->info) return 0;
    CWaitCursorScope wait;
    view->SetZoomAtCenter(window, zoom);
    return kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
}

void CMangaEvent::FinishScroll(platform::HWND window) {
    if (view && view->info) {
        CWaitCursorScope wait;
        // The offset is rounded before the caches and the picture are rebuilt, so both use the
        // final position.
        view->info->RoundOffset();
        const CMangaSystem* s = Settings();
        // Missing settings count as the older view, which needs its caches refreshed before the
        // redraw.
        if (!(s && s->newView)) CMangaView::RefreshViewCaches(view, true, false, -1);
        Redraw(window);
        view->ResetLastDrawOffset();
    }
    // Cleared even without a view, so a later scroll does not take the old buffer for a current
    // one.
    scrollBufferReady = false;
}

// --- Shape helpers.

void ConstrainSquare(double* dx, double* dy) {
    // A drag of (30, -12) becomes (30, -30): the longer side sets the size and the signs keep the
    // quadrant.
    const double m = std::max(std::fabs(*dx), std::fabs(*dy));
    *dx = *dx > 0 ? m : -m;
    *dy = *dy > 0 ? m : -m;
}

void ConstrainAxis(int32_t x0, int32_t y0, int32_t* x, int32_t* y) {
    if (!IsKeyDown(kVirtualKeyShift)) return;
    // The axis with the smaller movement is pinned. From (10, 10), a point at (40, 15) moved 30
    // across and 5 down, so y returns to 10 and the result is (40, 10).
    if (std::abs(y0 - *y) >= std::abs(x0 - *x))
        *x = x0;
    else
        *y = y0;
}

}  // namespace tavu
