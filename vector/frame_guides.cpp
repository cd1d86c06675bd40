/*
 * Draws translucent red guides for one panel ring along one of two paths. An axis-aligned ring
 * gets lines along its edges and a rectangle grown by the margins, then returns, so activeIndex
 * and options play no part there. For other rings the cross comes first, then the edges are
 * shifted by the margins and intersected to form the filled polygon.
 */
#include "vector/frame_guides.h"

#include <cmath>

#include "image/blt_info.h"
#include "image/poly_fill.h"
#include "image/safe_math.h"
#include "image/segment2d.h"
#include "vector/axis_aligned_quad.h"
#include "vector/point_stats.h"

namespace tavu {

void DrawFrameGuides(CImage32* target, const std::vector<CVector2<double>>& ring, int32_t marginX,
                     int32_t marginY, int32_t activeIndex, TPolyFillParam& options) {
    if (!target || !target->pixels) return;
    const double tw = target->width, th = target->height;
    const uint32_t red = kFrameGuideColor;
    double X, Y, W, H;
    if (IsAxisAlignedQuad(ring, &X, &Y, &W, &H)) {
        // Each edge gets a line two pixels wide, one pixel to either side of it, across the whole
        // target.
        for (double x : {X - 1, X, X + W, X + W - 1})
            target->DrawLine(x, 0, x, th, red, kFrameGuideLineOpacity);
        for (double y : {Y - 1, Y, Y + H, Y + H - 1})
            target->DrawLine(0, y, tw, y, red, kFrameGuideLineOpacity);
        TFillInfo32 area;
        area.mode = 3;
        area.color = red;
        area.opacity = kFrameGuideAreaOpacity;
        // The margin counts on both sides: X = 100, W = 50 and marginX = 10 give left 90 and width
        // 70.
        target->FillRectOp(area, TruncToInt32(X - marginX), TruncToInt32(Y - marginY),
                           TruncToInt32(W + 2.0 * marginX), TruncToInt32(H + 2.0 * marginY));
        return;
    }

    const size_t n = ring.size();
    if (activeIndex >= 0 && size_t(activeIndex) < n) {
        const CVector2<double>& p = ring[size_t(activeIndex)];
        target->DrawLine(p.x, 0, p.x, th, red, kFrameGuideLineOpacity);
        target->DrawLine(p.x + 1, 0, p.x + 1, th, red, kFrameGuideLineOpacity);
        target->DrawLine(0, p.y, tw, p.y, red, kFrameGuideLineOpacity);
        target->DrawLine(0, p.y + 1, tw, p.y + 1, red, kFrameGuideLineOpacity);
    }

    // Every edge moves away from the centre of the points by the margin of its direction; the
    // moved edges' crossings are the corners of the spacing polygon.
    double cx, cy;
    // The cross is already drawn by now, so leaving here drops only the spacing polygon.
    if (!AveragePoints(ring, &cx, &cy)) return;
    std::vector<TSegment2D> lines(n);
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = ring[i];
        const CVector2<double>& b = ring[(i + 1) % n];
        double mx = 0, my = 0;
        // An edge at least as wide as it is tall shifts only vertically, a steeper one only
        // horizontally. Its midpoint picks the sign: with cy = 50 and marginY = 5, a flat edge at
        // y = 10 moves to 5, one at y = 90 to 95.
        if (std::fabs(a.x - b.x) >= std::fabs(a.y - b.y))
            my = (a.y + b.y) / 2 < cy ? -marginY : marginY;
        else
            mx = (a.x + b.x) / 2 < cx ? -marginX : marginX;
        lines[i].Set(a.x + mx, a.y + my, b.x + mx, b.y + my);
    }
    std::vector<CVector2<double>> spacing(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // Edges i and j share vertex j, so the crossings keep the ring's order and the last lands
        // at index 0. One failed crossing abandons the whole area.
        if (!IntersectLines(lines[i], lines[j], &spacing[j])) return;
    }
    FillPolygon32(target, spacing, red, kFrameGuideAreaOpacity, options);
}

}  // namespace tavu
