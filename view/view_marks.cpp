// Editing marks laid over the finished picture: the control points of the selected objects of the
// active vector layer (with their control polygon where it helps), the handles of a gradient fill,
// and the frame of a free transform. All are drawn into screen, so re-presenting takes them away.
#include <cmath>

#include "document/manga_engine.h"
#include "image/opaque_colors.h"
#include "vector/manga_vector.h"
#include "vector/shape.h"
#include "view/manga_view.h"

namespace tavu {

// Converts the point in place. In vector-priority display only zoom and offset are applied,
// without the turn or the mirror.
void CMangaView::CanvasToDisplay(double* x, double* y) const {
    if (IsBitmapPriority())
        CanvasToWindow(*x, *y, x, y);
    else
        info->CanvasToView(*x, *y, x, y);
}

// The point is converted first and the squares are sized afterwards, so a mark has the same size
// at every zoom. For x = 10 the outer square covers columns 8 to 13 and the inner one 9 to 12,
// leaving a border of one pixel.
void CMangaView::DrawAnchorMark(CImage32* image, double x, double y, bool inverted) const {
    CanvasToDisplay(&x, &y);
    image->FillRect(int32_t(x - 2), int32_t(y - 2), 6, 6, inverted ? kWhite : kBlack);
    image->FillRect(int32_t(x - 1), int32_t(y - 1), 4, 4, inverted ? kBlack : kWhite);
}

void CMangaView::DrawMarkLine(CImage32* image, double x0, double y0, double x1, double y1) const {
    CanvasToDisplay(&x0, &y0);
    CanvasToDisplay(&x1, &y1);
    image->DrawLine(x0, y0, x1, y1, kBlack, 128);
    // The white line is shifted across the main direction of the black one, down for a flat line
    // and right for a steep one; shifted along it, the two would largely overlap.
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1))
        image->DrawLine(x0, y0 + 1, x1, y1 + 1, kWhite, 128);
    else
        image->DrawLine(x0 + 1, y0, x1 + 1, y1, kWhite, 128);
}

void CMangaView::DrawObjectMarks(const CMangaVector* object, bool several) {
    const auto& points = object->outline;
    if (points.empty()) return;
    const int8_t kind = object->prop.kind;
    const bool plain = kind == TMangaVectorProp::kRect || (kind == TMangaVectorProp::kPolygon && !object->prop.round) ||
                       kind == TMangaVectorProp::kFrame || kind == TMangaVectorProp::kFrameRect;
    // The lines form an open run: the last point is not joined to the first, and a single point
    // gets none.
    if (!plain)
        for (size_t i = 0; i + 1 < points.size(); ++i)
            DrawMarkLine(screen.get(), points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    // Anchors come after the lines so that they stay on top; they are inverted when more than one
    // object is selected.
    for (const auto& p : points) DrawAnchorMark(screen.get(), p.x, p.y, several);
}

// Without a current object nothing is marked, even if objects are selected.
void CMangaView::DrawSelectedObjectMarks(CMangaLayer* layer) {
    if (!layer || layer->objects.Count() == 0 || !layer->objects.GetCurrent()) return;
    const int32_t selected = layer->objects.CountSelected();
    for (int32_t k = 0; k < layer->objects.Count(); ++k)
        if (layer->objects.IsSelected(k)) DrawObjectMarks(layer->objects.Get(k), selected > 1);
}

void CMangaView::DrawGradientHandles(const CMangaVector* object) {
    const auto& list = object->fills.fills;
    if (list.count == 0) return;
    const CFillerInfo* fill = list.GetCurrent();
    if (!fill || fill->kind != CFillerInfo::kGradient) return;
    const TFillerGradient& g = fill->gradient;
    double sx = g.pointA.x, sy = g.pointA.y, ex = g.pointB.x, ey = g.pointB.y;
    CanvasToDisplay(&sx, &sy);
    CanvasToDisplay(&ex, &ey);
    CImage32* image = screen.get();
    image->DrawLine(sx, sy, ex, ey, kBlack, 255);
    if (std::fabs(ex - sx) > std::fabs(ey - sy))
        image->DrawLine(sx, sy + 1, ex, ey + 1, kWhite, 255);
    else
        image->DrawLine(sx + 1, sy, ex + 1, ey, kWhite, 255);
    image->BlendRect(int32_t(sx - 4), int32_t(sy - 4), 8, 8, kBlack, 255);
    image->BlendRect(int32_t(sx - 3), int32_t(sy - 3), 6, 6, g.colorA, 255);
    // For this fill value the end handle is two outlines with the picture showing through, and
    // colorB is not used.
    if (g.fill == 1) {
        image->DrawRectOutline(int32_t(ex - 4), int32_t(ey - 4), 8, 8, kWhite, 255);
        image->DrawRectOutline(int32_t(ex - 3), int32_t(ey - 3), 6, 6, kBlack, 255);
    } else {
        image->BlendRect(int32_t(ex - 4), int32_t(ey - 4), 8, 8, kBlack, 255);
        image->BlendRect(int32_t(ex - 3), int32_t(ey - 3), 6, 6, g.colorB, 255);
    }
}

void CMangaView::DrawTransformFrame() {
    // The offset is rounded to whole canvas pixels, halves upward: 2.5 gives 3 and -2.5 gives -2.
    const double cx = transformBounds.x + transformBounds.width * 0.5 + std::floor(transformOffsetX + 0.5);
    const double cy = transformBounds.y + transformBounds.height * 0.5 + std::floor(transformOffsetY + 0.5);
    CShape shape;
    shape.MakeRectWithMidpoints(cx, cy, transformBounds.width * transformScaleX,
                                transformBounds.height * transformScaleY, transformAngle);
    const auto& p = shape.points;
    // The loops below index eight points, so a shorter list must stop here.
    if (p.size() < 8) return;
    // The remainder closes the frame by joining point 7 to point 0.
    for (size_t i = 0; i < 8; ++i)
        DrawMarkLine(screen.get(), p[i].x, p[i].y, p[(i + 1) % 8].x, p[(i + 1) % 8].y);
    for (size_t i = 0; i < 8; ++i) DrawAnchorMark(screen.get(), p[i].x, p[i].y, false);
}

}  // namespace tavu
