// The rectangle, ellipse, polygon and freehand selection tools: the shape replaces the active
// selection (mode 0), is added to it (1, saturating) or cut from it (2). Shapes follow the view:
// on a turned view the dragged rectangle or ellipse is a turned polygon on the canvas.
#include <cmath>

#include "commands/command_context.h"
#include "commands/selection_geometry.h"
#include "commands/selection_growth.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "image/poly_fill_tiles8.h"
#include "vector/bezier_path.h"
#include "vector/shape.h"

namespace tavu {

namespace {

const char* const kRectSelectionCaptions[3] = {"Select (Rect)", "Select (+Rect)", "Select (-Rect)"};
const char* const kEllipseSelectionCaptions[3] = {"Select (Ellipse)", "Select (+Ellipse)",
                                                  "Select (-Ellipse)"};
const char* const kPolygonSelectionCaptions[3] = {"Select (Polygon)", "Select (+Polygon)",
                                                  "Select (-Polygon)"};

const CMangaControl& SelectOptions(const CMangaEvent& controller) {
    static const CMangaControl defaults;
    return controller.control ? *controller.control : defaults;
}

TPolyFillParam SelectParam(const CMangaControl& options) {
    TPolyFillParam param;
    param.fractional = options.SelectAA;
    param.subRows = options.SelectAA;
    return param;
}

// The value painted: selected, or unselected when cutting.
uint8_t PaintValue(uint8_t mode) {
    return mode == 2 ? 0 : 255;
}

// The undo rectangle U (the whole mask when replacing) recorded with the state before; when
// replacing, the mask is then emptied. False, nothing recorded, when the program cannot hold the step
// and the shape's tiles (the user told).
bool Record(CMangaEvent& controller, CMangaSelect* select, uint8_t mode, const NRECT& r, const char* caption) {
    CMangaEngine* doc = DocumentOf(controller);
    const NRECT whole(0, 0, int32_t(select->mask.width), int32_t(select->mask.height));
    const int64_t shape = TilesMet(r, whole.width, whole.height), held = select->mask.CountTiles();
    if (!AllowSelectionStep(controller, *select, mode == 0 ? whole : r,
                            mode == 0 ? shape : mode == 1 ? held + shape : held))
        return false;
    if (controller.undo)
        controller.undo->PushSelection(&select->mask, mode == 0 ? whole : r, doc->GetActiveSelectIndex(),
                                       select->shapeKind, caption);
    if (mode == 0) select->mask.DeleteTiles();
    return true;
}

// A shape that left nothing selected selects nothing.
void KeepEmptyTrue(CMangaSelect* select) {
    if (select->IsEmpty()) select->shapeKind = CMangaSelect::kShapeNone;
}

// Notification after a rectangle or ellipse: when replacing, the whole selection's previews are
// rebuilt inside R; otherwise R and the former extent O are refreshed.
void NotifyShape(CMangaEngine* doc, CMangaSelect* select, uint8_t mode, const NRECT& r, const NRECT& o) {
    if (mode == 0) {
        NotifySelectionChanged(doc, select, r.x, r.y, r.width, r.height);
    } else {
        NRECT u = r;
        u.Union(o);
        NotifySelectionRectChanged(doc, select, u.x, u.y, u.width, u.height);
    }
}

// The side of the square about the centre that holds the turned shape.
double TurnedSide(double vw, double vh) {
    return 2 * std::sqrt(2.0) * std::hypot(vw / 2, vh / 2) + 10;
}

NRECT SquareAbout(double cx, double cy, double d) {
    return NRECT(int32_t(cx - d / 2), int32_t(cy - d / 2), int32_t(d), int32_t(d));
}

// A click without a drag (or a plain rectangle wholly off the canvas when replacing) clears a
// selection that selects anything.
void ClearForClick(CMangaEvent& controller, platform::HWND window, CMangaSelect* select) {
    if (!select->IsEmpty()) controller.CmdSelectClear(window);
}

}  // namespace

void CMangaEvent::CmdSelectRect(platform::HWND window, double x, double y, double w, double h, double vw, double vh,
                                uint8_t mode) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (!select) return;
    const CMangaControl& options = SelectOptions(*this);
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const double cx = x + w / 2, cy = y + h / 2, d = TurnedSide(vw, vh);
    const double angle = GetViewRotation();
    const bool plain = angle == 0 && !options.SelectRound;
    const bool onCanvas = !plain || ClipDoubleRectToSize(int32_t(select->mask.width),
                                                         int32_t(select->mask.height), x, y, w, h);
    if (w * h == 0 && vw * vh == 0) {
        ClearForClick(*this, window, select);
        return;
    }
    if (!onCanvas) {
        // Wholly off the canvas: nothing to add or cut; replacing leaves nothing selected.
        if (mode == 0) ClearForClick(*this, window, select);
        return;
    }
    const NRECT o = select->mask.GetTileBounds();
    const NRECT r = angle == 0 ? NRECT(int32_t(x), int32_t(y), int32_t(w), int32_t(h)) : SquareAbout(cx, cy, d);
    if (!Record(*this, select, mode, r, kRectSelectionCaptions[mode <= 2 ? mode : 0])) return;
    select->shapeKind = mode == 0 && plain ? CMangaSelect::kShapeRect : CMangaSelect::kShapeOther;
    const uint8_t v = PaintValue(mode);
    if (plain) {
        TFillInfo8 info;
        info.mode = 0;
        info.opacity = 255;
        info.value = v;
        select->mask.FillRectOp(info, int32_t(x), int32_t(y), int32_t(w), int32_t(h));
    } else {
        CShape shape;
        if (options.SelectRound)
            shape.MakeRoundRect(cx, cy, vw, vh, angle, options.SelectRoundRate);
        else
            shape.MakeRect(cx, cy, vw, vh, angle);
        TPolyFillParam param = SelectParam(options);
        FillPolygonTiles8(&select->mask, shape.points, v, 255, param);
    }
    if (mode == 0 && plain)
        select->ants.BuildRect(select->mask, int32_t(x), int32_t(y), int32_t(w), int32_t(h));
    else
        select->ants.Build(select->mask);
    KeepEmptyTrue(select);
    NotifyShape(doc, select, mode, r, o);
}

void CMangaEvent::CmdSelectEllipse(platform::HWND window, double x, double y, double w, double h, double vw,
                                   double vh, uint8_t mode) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (!select) return;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    const double cx = x + w / 2, cy = y + h / 2, d = TurnedSide(vw, vh);
    const double angle = GetViewRotation();
    if (w * h == 0 && vw * vh == 0) {
        ClearForClick(*this, window, select);
        return;
    }
    const NRECT o = select->mask.GetTileBounds();
    const NRECT r = angle == 0 ? NRECT(int32_t(x - 2), int32_t(y - 2), int32_t(w + 4), int32_t(h + 4))
                               : SquareAbout(cx, cy, d);
    if (!Record(*this, select, mode, r, kEllipseSelectionCaptions[mode <= 2 ? mode : 0])) return;
    select->shapeKind = CMangaSelect::kShapeOther;
    CShape shape;
    if (angle == 0)
        shape.MakeEllipse(cx, cy, w, h, 0);
    else
        shape.MakeEllipse(cx, cy, vw, vh, angle);
    TPolyFillParam param = SelectParam(SelectOptions(*this));
    FillPolygonTiles8(&select->mask, shape.points, PaintValue(mode), 255, param);
    NotifyShape(doc, select, mode, r, o);
    select->ants.Build(select->mask);
    KeepEmptyTrue(select);
}

void CMangaEvent::CmdSelectPolygon(platform::HWND, Points& points, uint8_t mode) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (select) {
        const CMangaControl& options = SelectOptions(*this);
        NRECT o = select->mask.GetTileBounds();
        const NRECT r = GetPolygonBounds(points);
        if (!Record(*this, select, mode, r, kPolygonSelectionCaptions[mode <= 2 ? mode : 0])) return;
        select->shapeKind = CMangaSelect::kShapeOther;
        Points outline;
        if (options.SelectRound && points.size() >= 3) {
            CBezierPath path;
            path.SetSmoothClosed(points, options.SelectRoundRate);
            path.ToPolyline(outline);
        } else {
            outline = points;
        }
        TPolyFillParam param = SelectParam(options);
        if (options.SelectOddEven)
            FillPolygonTiles8(&select->mask, outline, PaintValue(mode), 255, param);
        else
            FillPolygonWindingTiles8(&select->mask, outline, PaintValue(mode), 255, param);
        if (mode == 0) {
            o.Union(r);
            NotifySelectionRectChanged(doc, select, o.x, o.y, o.width, o.height);
        } else {
            NotifySelectionRectChanged(doc, select, r.x, r.y, r.width, r.height);
        }
        select->ants.Build(select->mask);
        KeepEmptyTrue(select);
    }
    Points().swap(points);
}

}  // namespace tavu
