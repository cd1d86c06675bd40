// Dividing comic panels of the active vector layer: every panel a cut line crosses from side to side,
// or one rectangular panel in two rows or columns through a point, or into a grid of cells. The
// pieces are separated by the panel margins of the settings (half a margin on each side of a cut).
// A division that would need more objects than the layer can still hold is not begun, so no panel
// is ever left half divided.
#include <cmath>
#include <vector>

#include "commands/command_context.h"
#include "document/manga_undo.h"
#include "image/segment2d.h"
#include "image/units.h"
#include "support/manga_system.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

using Points = CMangaVector::Points;

// Half gaps in pixels from the settings' margins (millimetres or pixels).
void HalfGaps(const CMangaEngine* doc, int32_t* gapX, int32_t* gapY) {
    // Stands in when the document has no settings attached. It must live as long as the reference
    // `s` below, so it is declared outside the choice.
    const CMangaSystem defaults;
    const CMangaSystem& s = doc->system ? *doc->system : defaults;
    // Pixel margins are halved as integers, so an odd one loses a pixel: 3 gives 1 on each side.
    // CmdDivFrameAtPoint makes up for that pixel itself. Millimetres are halved after the
    // conversion and then truncated.
    if (s.frameMarginUnit == 1) {
        *gapX = s.frameMarginX / 2;
        *gapY = s.frameMarginY / 2;
    } else {
        *gapX = int32_t(CmToPixel(s.frameMarginX * 0.1, doc->GetDpi()) * 0.5);
        *gapY = int32_t(CmToPixel(s.frameMarginY * 0.1, doc->GetDpi()) * 0.5);
    }
}

// One place where the cut meets the panel's outline. `edge` is the index of the corner the edge
// starts from. `dxdy` and `dydx` are the edge's slopes, by which a gap along one axis is turned
// into a shift along the edge itself; a slope that would divide by zero is stored as 0.
struct TCrossing {
    CVector2<double> point;
    int32_t edge;
    double dxdy, dydx;
};

// Gives both panel kinds as corners, so that one crossing test serves them. A rectangle starts at
// its top left corner and goes right, down and back left; the splitting below relies on the
// corners being in outline order.
Points WorkingPolygon(const CMangaVector* panel) {
    if (panel->prop.kind == TMangaVectorProp::kFrame) return panel->points;
    const NRECT& r = panel->rect;
    return {{double(r.x), double(r.y)},
            {double(r.x + r.width), double(r.y)},
            {double(r.x + r.width), double(r.y + r.height)},
            {double(r.x), double(r.y + r.height)}};
}

void RefreshThumbnail(CMangaVector* object) {
    object->ResetThumbnail();
    object->UpdateThumbnail();
}

// A new object at index of the layer as the current and only selected object; null when full.
CMangaVector* InsertAt(CMangaEngine* doc, CMangaLayer* layer, int32_t index) {
    CMangaVector* object = doc->InsertObjectAt(layer, index);
    if (object) layer->objects.SelectOnly(index);
    return object;
}

}  // namespace

// Takes the first match in list order, so where rectangles overlap the one with the lowest index
// wins. Polygonal panels are passed over. `index` is -1 whenever the result is false.
bool CMangaEvent::FindFrameRectAt(int32_t x, int32_t y, int32_t* index) {
    *index = -1;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector()) return false;
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        const CMangaVector* o = layer->objects.Get(i);
        if (o->prop.kind != TMangaVectorProp::kFrameRect) continue;
        const NRECT& r = o->rect;
        // The right and bottom borders are outside: a panel at x 100 of width 800 is hit from 100
        // to 899.
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
            *index = i;
            return true;
        }
    }
    return false;
}

void CMangaEvent::CmdDivFrame(platform::HWND, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool noGap) {
    if (IsDocumentBusy() || (x0 == x1 && y0 == y1)) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector()) return;
    int32_t gapX = 0, gapY = 0;
    if (!noGap) HalfGaps(doc, &gapX, &gapY);
    const TSegment2D cut(x0, y0, x1, y1);
    // Decides on which axis a slanted cut opens its gap: sideways by gapX when the cut runs more
    // down than across, otherwise up and down by gapY. An exact diagonal counts as not steep.
    const bool steep = std::abs(x0 - x1) < std::abs(y0 - y1);
    bool recorded = false;
    // Counted before the loop. New pieces go to the end of the list, so they are not cut again by
    // the same line and the indices still to be visited stay put.
    const int32_t n = layer->objects.Count();
    for (int32_t i = 0; i < n; ++i) {
        CMangaVector* panel = layer->objects.Get(i);
        const int8_t kind = panel->prop.kind;
        if (kind != TMangaVectorProp::kFrame && kind != TMangaVectorProp::kFrameRect) continue;
        const Points p = WorkingPolygon(panel);
        const int32_t count = int32_t(p.size());
        std::vector<TCrossing> crossings;
        for (int32_t e = 0; e < count; ++e) {
            const CVector2<double>& a = p[e];
            const CVector2<double>& b = p[(e + 1) % count];
            const TSegment2D edge(a.x, a.y, b.x, b.y);
            CVector2<double> q;
            // The lines are first met as if endless, then the point is tested against both the cut
            // and the edge. A cut that stops inside a panel thus yields a single crossing there.
            if (!IntersectLines(cut, edge, &q)) continue;
            if (!IsPointBesideSegment(cut, q) || !IsPointBesideSegment(edge, q)) continue;
            const double dx = b.x - a.x, dy = b.y - a.y;
            crossings.push_back({q, e, dy != 0 ? dx / dy : 0, dx != 0 ? dy / dx : 0});
        }
        // Two crossings mean one way in and one way out. A panel the line ends in, or a concave
        // one it passes through twice, is left as it is.
        if (crossings.size() != 2) continue;
        // The second piece needs a place in the layer before the panel is touched.
        if (layer->objects.Count() >= CMangaEngine::kMaxObjects) break;
        // Recorded at the first panel that is really divided, so one undo takes back the whole
        // cut, and a cut that crosses nothing leaves no step.
        if (!recorded && undo) undo->PushLayer(layer, doc->GetActiveLayerIndex(), "Div Frame");
        recorded = true;
        const TCrossing& c0 = crossings[0];
        const TCrossing& c1 = crossings[1];
        const double lw = panel->prop.lineWidth;
        // A rectangle stays one only when the cut runs exactly level or upright; a slanted cut
        // turns both pieces into polygons.
        const bool asRect = kind == TMangaVectorProp::kFrameRect &&
                            (c0.point.x == c1.point.x || c0.point.y == c1.point.y);
        NRECT piece;
        Points pieceB;
        if (asRect) {
            const NRECT r = panel->rect;
            const int32_t xc = int32_t(c0.point.x), yc = int32_t(c0.point.y);
            // Crossings further apart in x than in y mean a level cut. With a panel from 0 to
            // 1000, a cut at y 400 and a half gap of 70, the panel keeps 0 to 330 and the piece
            // takes 470 to 1000.
            if (std::fabs(c0.point.y - c1.point.y) < std::fabs(c0.point.x - c1.point.x)) {
                panel->rect = NRECT(r.x, r.y, r.width, yc - r.y - gapY);
                piece = NRECT(r.x, yc + gapY, r.width, r.y + r.height - yc - gapY);
            } else {
                panel->rect = NRECT(r.x, r.y, xc - r.x - gapX, r.height);
                piece = NRECT(xc + gapX, r.y, r.x + r.width - xc - gapX, r.height);
            }
            RefreshThumbnail(panel);
        } else {
            CVector2<double> a0, a1, b0, b1;
            if (steep) {
                // The sign points from the first crossing towards the start corner of its edge,
                // which belongs to piece A. The A points move that way and the B points the other,
                // sliding along the panel's edges so that its outer shape is kept.
                const double s = p[c0.edge].x >= c0.point.x ? 1 : -1;
                a0 = {c0.point.x + s * gapX, c0.point.y + s * c0.dydx * gapX};
                a1 = {c1.point.x + s * gapX, c1.point.y + s * c1.dydx * gapX};
                b0 = {c0.point.x - s * gapX, c0.point.y - s * c0.dydx * gapX};
                b1 = {c1.point.x - s * gapX, c1.point.y - s * c1.dydx * gapX};
            } else {
                const double s = p[c0.edge].y >= c0.point.y ? 1 : -1;
                a0 = {c0.point.x + s * c0.dxdy * gapY, c0.point.y + s * gapY};
                a1 = {c1.point.x + s * c1.dxdy * gapY, c1.point.y + s * gapY};
                b0 = {c0.point.x - s * c0.dxdy * gapY, c0.point.y - s * gapY};
                b1 = {c1.point.x - s * c1.dxdy * gapY, c1.point.y - s * gapY};
            }
            // Piece A is the outline with the stretch between the crossings replaced by a0 and a1;
            // piece B is that stretch closed by b0 and b1. Edges 1 and 3 of a rectangle give A
            // corners 0, 1, a0, a1 and B b0, 2, 3, b1. Edges are scanned in rising order, so
            // c0.edge is below c1.edge and the ranges hold.
            Points pieceA(p.begin(), p.begin() + c0.edge + 1);
            pieceA.push_back(a0);
            pieceA.push_back(a1);
            pieceA.insert(pieceA.end(), p.begin() + c1.edge + 1, p.end());
            pieceB.push_back(b0);
            pieceB.insert(pieceB.end(), p.begin() + c0.edge + 1, p.begin() + c1.edge + 1);
            pieceB.push_back(b1);
            panel->SetFrame(pieceA, lw);
            RefreshThumbnail(panel);
        }
        CMangaVector* added = InsertAt(doc, layer, layer->objects.Count());
        if (!added) break;
        added->SetOwner(doc);
        if (asRect)
            added->SetFrameRect(piece.x, piece.y, piece.width, piece.height, lw);
        else
            added->SetFrame(pieceB, lw);
        // The property record follows the divided panel; the fills stay with it.
        const int8_t addedKind = added->prop.kind;
        // The record carries the kind too, so the one the piece got from its own setter is put
        // back after the copy.
        added->prop = panel->prop;
        added->prop.kind = addedKind;
        RefreshThumbnail(added);
    }
}

void CMangaEvent::CmdDivFrameAtPoint(platform::HWND, int32_t x, int32_t y, bool horizontal) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    int32_t i;
    if (!layer || !layer->IsVector() || !FindFrameRectAt(x, y, &i)) return;
    if (layer->objects.Count() >= CMangaEngine::kMaxObjects) return;
    CMangaVector* panel = layer->objects.Get(i);
    const NRECT r = panel->rect;
    const int32_t lw = panel->prop.lineWidth;
    int32_t gapX, gapY;
    HalfGaps(doc, &gapX, &gapY);
    int32_t top = y - r.y, bottom = r.y + r.height - y, left = x - r.x, right = r.x + r.width - x;
    // After half a gap and twice the line width are taken off, at least one pixel must remain on
    // both sides of the point. The check precedes the undo step, so a refused division records
    // nothing.
    if (horizontal ? (top - gapY - 2 * lw < 1 || bottom - gapY - 2 * lw < 1)
                   : (left - gapX - 2 * lw < 1 || right - gapX - 2 * lw < 1))
        return;
    const CMangaSystem* s = doc->system;
    // Gives back the pixel lost in halving an odd margin. For margin 3 and a cut 400 below the
    // top, the first piece ends at 399 - 1 = 398 and the second starts at 401, a gap of 3.
    if (s && s->frameMarginUnit == 1) {
        if (s->frameMarginX & 1) --left;
        if (s->frameMarginY & 1) --top;
    }
    if (undo) undo->PushLayer(layer, doc->GetActiveLayerIndex(), "Div Frame");
    // The new piece takes the panel's index and pushes the panel one place up, which is why the
    // panel is fetched again at i + 1.
    CMangaVector* added = InsertAt(doc, layer, i);
    if (!added) return;
    panel = layer->objects.Get(i + 1);
    if (horizontal)
        panel->rect = NRECT(r.x, r.y, r.width, top - gapY);
    else
        panel->rect = NRECT(r.x, r.y, left - gapX, r.height);
    RefreshThumbnail(panel);
    // The copy comes before SetFrameRect, so that the piece's own rectangle is what remains.
    added->Assign(*panel, doc);
    if (horizontal)
        added->SetFrameRect(r.x, y + gapY, r.width, bottom - gapY, lw);
    else
        added->SetFrameRect(x + gapX, r.y, right - gapX, r.height, lw);
    RefreshThumbnail(added);
    NotifyLayerChanged(doc, layer);
}

void CMangaEvent::CmdDivFrameGrid(platform::HWND, int32_t x, int32_t y, int32_t rows, int32_t columns,
                                  int32_t marginX, int32_t marginY, int32_t unit) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    int32_t i;
    if (!layer || !layer->IsVector() || !FindFrameRectAt(x, y, &i)) return;
    CMangaVector* panel = layer->objects.Get(i);
    const NRECT r = panel->rect;
    const int32_t lw = panel->prop.lineWidth;
    if (unit == 0) {
        marginX = int32_t(CmToPixel(marginX * 0.1, doc->GetDpi()));
        marginY = int32_t(CmToPixel(marginY * 0.1, doc->GetDpi()));
    }
    // The product is taken in 64 bits, since two large counts could overflow 32. Past this line it
    // is at most kMaxObjects, and the plain product further down relies on that.
    if (rows < 1 || columns < 1 || int64_t(rows) * columns > CMangaEngine::kMaxObjects) return;
    // Whole gaps are used here, not halves, and only between cells. The division's remainder stays
    // unused at the right and bottom: height 1500 with a gap of 141 in two rows gives cells of
    // 679, ending one pixel short.
    const int32_t cellW = int32_t((int64_t(r.width) - int64_t(marginX) * (columns - 1)) / columns);
    const int32_t cellH = int32_t((int64_t(r.height) - int64_t(marginY) * (rows - 1)) / rows);
    if (cellW < 1 || cellH < 1) return;
    // Room for every cell but the panel's own, or nothing is divided.
    if (layer->objects.Count() + rows * columns - 1 > CMangaEngine::kMaxObjects) return;
    if (undo) undo->PushLayer(layer, doc->GetActiveLayerIndex(), "Div Frame");
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column) {
            CMangaVector* target = nullptr;
            // The panel itself becomes the top left cell and is sized first; the other cells are
            // copies of it.
            if (row == 0 && column == 0) {
                target = panel;
            } else {
                // Inserting at the same index reverses the order: the last cell ends at i and the
                // panel at i + rows * columns - 1. The last cell is also the one left selected.
                target = InsertAt(doc, layer, i);
                if (!target) continue;
                target->Assign(*panel, doc);
            }
            target->SetFrameRect(r.x + column * (marginX + cellW), r.y + row * (marginY + cellH), cellW, cellH, lw);
            RefreshThumbnail(target);
        }
    NotifyLayerChanged(doc, layer);
}

}  // namespace tavu
