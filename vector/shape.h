// The outline of a vector shape: a polygon whose last point joins the first (no point is
// repeated), in canvas pixels with y growing downwards. Each maker empties the point list and
// builds one primitive, so one CShape can be reused for shape after shape; the scan converters
// and the contrast polyline read only its points, in order.
//
// The makers take any number a script or a file may hold: an outline with a point that is not
// finite (a NaN or infinite argument, or one so large that the arithmetic overflows) is refused:
// the list is left empty and the maker answers false (the star: 0).
#pragma once

#include <cstdint>
#include <vector>

#include "image/rect.h"
#include "image/vector2.h"

namespace tavu {

class CShape {
public:
    std::vector<CVector2<double>> points;
    // Empty after construction; the makers leave it alone.
    NRECT bounds;

    // Corners from the top-left, clockwise on screen, turned about the centre. A negative width
    // or height mirrors the points.
    bool MakeRect(double cx, double cy, double w, double h, double angle);
    // The corners and the edge midpoints in order along the rectangle: the eight handle
    // positions of a turned object's box.
    bool MakeRectWithMidpoints(double cx, double cy, double w, double h, double angle);
    // Corners rounded with the radius rate x the smaller half side (rate is not clamped); each
    // corner has 16 to 256 steps, so the outline has 68 to 1028 points, clockwise on screen from
    // the left end of the top edge.
    bool MakeRoundRect(double cx, double cy, double w, double h, double angle, double rate);
    // 32 to 512 points from the end of the x half-axis, clockwise on screen, turned by angle.
    bool MakeEllipse(double cx, double cy, double w, double h, double angle);
    // 2 x count points alternating between radius and radius x ratio, the first straight above
    // the centre. A count of 0 or less gives no points; counts above kMaxStarCount are lowered
    // to it. Returns the number of points.
    int32_t MakeStar(double cx, double cy, double radius, double ratio, int32_t count);
    // A band around the segment whose half width runs from hw0 at the start to hw1 at the end.
    bool MakeTaperedSegment(double x0, double y0, double hw0, double x1, double y1, double hw1);
    // A wedge: its base, 2 x hw wide, across the start and its apex at the end.
    bool MakeWideSegment(double x0, double y0, double x1, double y1, double hw);
    // A diamond along the segment, widest (2 x hw) at the fraction f of the way.
    bool MakeDiamond(double x0, double y0, double x1, double y1, double hw, double f);

    // The closed outline of the open polyline drawn with this width: butt ends, mitred joins
    // without a limit, out along the right-hand side (on screen) and back along the left. Fewer
    // than 2 points leave the outline as it was and answer false; a point or width that is not
    // finite leaves it empty.
    bool MakePolylineOutline(const std::vector<CVector2<double>>& line, double width);

private:
    // Keeps the outline when every point is finite; otherwise empties it.
    bool KeepIfFinite();
};

}  // namespace tavu
