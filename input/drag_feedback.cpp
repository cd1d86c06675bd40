// Rubber bands of the shape, line and point-list tools: the last presented picture is put back
// into the window, which wipes the previous band, and the new outline is drawn over it as a black
// line with a white companion, so it shows on any picture. Nothing here touches the document or
// the view's pictures, and nothing is kept between calls.
#include <cmath>
#include <vector>

#include "document/manga_control.h"
#include "document/tool_state.h"
#include "image/contrast_outline.h"
#include "image/image_view.h"
#include "image/safe_math.h"
#include "image/two_tone_line.h"
#include "input/manga_event.h"
#include "support/key_down.h"
#include "vector/manga_align.h"
#include "vector/shape.h"
#include "view/manga_view.h"

namespace tavu {

// Draws the temporary outlines of a drag or a point list straight onto the window. The shape tools
// share this helper, which turns the press and pointer positions into a corner and a signed extent
// in window units; the line tools convert their own points. Callers add the view's origin and
// truncate to whole pixels only when drawing. The crosshair takes another path: it is drawn into
// the view's overlay image, which is then shown.
void CMangaEvent::ShapeFeedbackBox(bool snappedCorners, Point* p0, Point* d) const {
    const TToolState& t = Tool();
    Point a, b;
    if (!snappedCorners) {
        a = pressCanvas;
        b = pointerCanvas;
    } else {
        // Truncation puts both corners on whole canvas pixels before the extent is taken: 10.7 to
        // 30.9 becomes 10 to 30, a width of 20.
        a = Point(std::trunc(snappedPressCanvas.x), std::trunc(snappedPressCanvas.y));
        b = Point(std::trunc(snappedPointerCanvas.x), std::trunc(snappedPointerCanvas.y));
    }
    Point p1;
    CanvasToWindowPoint(a.x, a.y, &p0->x, &p0->y);
    CanvasToWindowPoint(b.x, b.y, &p1.x, &p1.y);
    *d = Point(p1.x - p0->x, p1.y - p0->y);
    const bool fill = t.group == TToolState::kFill, select = t.group == TToolState::kSelect;
    // The square is made after conversion to window units but before centring, so that a centred
    // square grows evenly from the press point.
    if (control && ((fill && control->FillAspect) || (select && control->SelectAspect))) ConstrainSquare(&d->x, &d->y);
    // The press point becomes the middle. The corner steps back by the extent before that is
    // doubled: press (100, 100) with extent (30, 20) gives corner (70, 80) and extent (60, 40).
    if (control && ((fill && control->FillCenter) || (select && control->SelectCenter))) {
        *p0 = Point(p0->x - d->x, p0->y - d->y);
        *d = Point(d->x * 2, d->y * 2);
    }
}

void CMangaEvent::DrawRectFeedback(platform::HWND window) {
    if (!view || !view->info || !CanUseShapeTool()) return;
    // Comes before the selectionDrag test, so an old band is wiped even when no new one is drawn.
    view->PresentWithoutComposite(window);
    if (selectionDrag) return;
    const TToolState& t = Tool();
    Point p0, d;
    // The object tool takes the raw positions with their fractions; the other groups take the
    // snapped, truncated ones.
    ShapeFeedbackBox(t.group != TToolState::kObject, &p0, &d);
    const double ox = view->originX, oy = view->originY;
    const bool round = control && ((t.IsFillRect() && control->FillRound) || (t.IsSelectRect() && control->SelectRound));
    if (round) {
        CShape shape;
        const double rate = t.IsFillRect() ? control->FillRoundRate : control->SelectRoundRate;
        // The shape wants a centre and a positive size. Half of the signed extent finds the centre
        // for either drag direction: corner 100 with extent -40 gives centre 80 and width 40.
        if (shape.MakeRoundRect(ox + p0.x + d.x / 2, oy + p0.y + d.y / 2, std::fabs(d.x), std::fabs(d.y), 0, rate))
            DrawContrastPolyline(window, shape.points);
        // Also taken when no shape could be made; then no band appears, rather than one with
        // square corners.
        return;
    }
    // The size keeps its sign, so a drag to the left or upward passes a negative width or height.
    DrawContrastRect(window, TruncToInt32(ox + p0.x), TruncToInt32(oy + p0.y), TruncToInt32(d.x), TruncToInt32(d.y));
}

void CMangaEvent::DrawEllipseFeedback(platform::HWND window) {
    if (!view || !view->info || !CanUseShapeTool()) return;
    view->PresentWithoutComposite(window);
    if (selectionDrag) return;
    Point p0, d;
    ShapeFeedbackBox(true, &p0, &d);
    const double ox = view->originX, oy = view->originY;
    // Takes two opposite corners, unlike the rectangle call, which takes a corner and a size.
    DrawContrastEllipse(window, TruncToInt32(ox + p0.x), TruncToInt32(oy + p0.y), TruncToInt32(ox + p0.x + d.x),
                        TruncToInt32(oy + p0.y + d.y));
}

void CMangaEvent::DrawLineFeedback(platform::HWND window) {
    if (!view || !view->info) return;
    view->PresentWithoutComposite(window);
    // The pointer end is already in window units; only the press end needs converting.
    Point p0, p1 = snappedPointerWindow;
    view->CanvasToWindow(snappedPressCanvas.x, snappedPressCanvas.y, &p0.x, &p0.y);
    const TToolState& t = Tool();
    if ((t.IsGradation() || t.IsRuler() || t.IsObjectSubTool5()) && IsKeyDown(kVirtualKeyShift)) {
        // The smaller difference is dropped, measured in window units so the line is straight on
        // screen. From (10, 10) to (50, 30) the end becomes (50, 10); equal differences give a
        // vertical line.
        if (std::fabs(p0.y - p1.y) < std::fabs(p0.x - p1.x))
            p1.y = p0.y;
        else
            p1.x = p0.x;
    }
    const double ox = view->originX, oy = view->originY;
    DrawContrastLine(window, TruncToInt32(ox + p0.x), TruncToInt32(oy + p0.y), TruncToInt32(ox + p1.x),
                     TruncToInt32(oy + p1.y));
}

void CMangaEvent::DrawPolylineFeedback(platform::HWND window) {
    if (!view || !view->info) return;
    view->PresentWithoutComposite(window);
    if (selectionDrag) return;
    const double ox = view->originX, oy = view->originY;
    Point previous;
    // The first point only sets the start, so n clicks give n - 1 fixed segments.
    for (size_t i = 0; i < clickPoints.size(); ++i) {
        Point p;
        view->CanvasToWindow(clickPoints[i].x, clickPoints[i].y, &p.x, &p.y);
        if (i > 0)
            DrawContrastLine(window, TruncToInt32(ox + previous.x), TruncToInt32(oy + previous.y),
                             TruncToInt32(ox + p.x), TruncToInt32(oy + p.y));
        previous = p;
    }
    // The last segment follows the pointer. With no clicks there is no previous point to start
    // from.
    if (!clickPoints.empty())
        DrawContrastLine(window, TruncToInt32(ox + previous.x), TruncToInt32(oy + previous.y),
                         TruncToInt32(ox + snappedPointerWindow.x), TruncToInt32(oy + snappedPointerWindow.y));
}

void CMangaEvent::DrawStrokeLineFeedback(platform::HWND window) {
    if (!view || !view->info) return;
    view->PresentWithoutComposite(window);
    const CMangaAlign* align = Align();
    // While a guide is being defined no line is drawn, but the old one has already been wiped.
    if (align && align->active) return;
    Point p0, p1;
    view->CanvasToWindow(lastStrokeEnd.x, lastStrokeEnd.y, &p0.x, &p0.y);
    view->CanvasToWindow(pointerCanvas.x, pointerCanvas.y, &p1.x, &p1.y);
    const double ox = view->originX, oy = view->originY;
    DrawContrastLine(window, TruncToInt32(ox + p0.x), TruncToInt32(oy + p0.y), TruncToInt32(ox + p1.x),
                     TruncToInt32(oy + p1.y));
}

void CMangaEvent::DrawScriptCrosshair(platform::HWND window) {
    if (!view || !view->info) return;
    CImageView* overlay = view->PrepareOverlay();
    if (!overlay) return;
    const double w = overlay->width, h = overlay->height;
    // No origin is added here, because the lines go into the overlay and not directly onto the
    // window.
    DrawTwoToneLine(overlay, 0, pointerWindow.y, w, pointerWindow.y, 0xFFFF0000u, 0xFFFFFFFFu, 128);
    DrawTwoToneLine(overlay, pointerWindow.x, 0, pointerWindow.x, h, 0xFFFF0000u, 0xFFFFFFFFu, 128);
    overlay->DrawToWindow(window);
}

}  // namespace tavu
