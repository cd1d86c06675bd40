// The guides of the snap window's active mode over the composed picture (parallel lines, an XY
// grid, rays from a vanishing point, concentric circles), shown while a brush tool is active,
// and the curve ruler with its control points and button panel. Every guide line is a red and
// white pair, so it shows on any background.
#include <cmath>

#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/blit_clip.h"
#include "image/opaque_colors.h"
#include "image/safe_math.h"
#include "image/segment2d.h"
#include "support/key_down.h"
#include "vector/bezier_path.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "view/view_overlays.h"

namespace tavu {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Point = CVector2<double>;

// A line pair, first clipped to the rectangle when asked; nothing when it misses.
void Pair(CImage32* target, Point a, Point b, uint8_t opacity, const NRECT* clip) {
    // The clipping moves the end points in place. They are passed by value, so the caller's points
    // stay as they were.
    if (clip) {
        bool swapped = false, xMajor = false;
        if (!ClipLineToRect(&a.x, &a.y, &b.x, &b.y, *clip, &swapped, &xMajor)) return;
    }
    DrawLinePair(target, a.x, a.y, b.x, b.y, kRed, kWhite, opacity);
}

void Cross(CImage32* target, Point p, double half, uint8_t opacity, const NRECT* clip) {
    Pair(target, Point(p.x - half, p.y), Point(p.x + half, p.y), opacity, clip);
    Pair(target, Point(p.x, p.y - half), Point(p.x, p.y + half), opacity, clip);
}

}  // namespace

// Draws on the composed picture and, in a rectangle redraw, gets that rectangle as clip: the pairs
// are translucent, and beyond it they would blend a second time over pixels that were not
// recomposed. Mode 6 draws nothing here, because DrawCurveGuide handles it later on the screen
// picture.
void CMangaView::DrawSnapOverlay(CImage32* target, const NRECT& clip, bool scrolling) {
    CMangaAlign* align = Align();
    if (scrolling || !document || !align || !target || !GetCurrentTool().UsesBrush()) return;
    const bool bitmap = IsBitmapPriority();
    // Canvas to target pixels. The bitmap-priority picture is at the mip level's scale with its
    // own origin, while the vector-priority one goes through the view's buffer mapping.
    auto map = [&](double cx, double cy) {
        Point p;
        if (bitmap) {
            p.x = cx * levelScale + overlayOriginX;
            p.y = cy * levelScale + overlayOriginY;
        } else {
            info->CanvasToBuffer(cx, cy, &p.x, &p.y);
        }
        return p;
    };
    // Modes 1 and 4 clip their lines only in vector-priority display; modes 2 and 5 pass the clip
    // in both.
    const NRECT* vectorClip = bitmap ? nullptr : &clip;
    const bool active = align->active;
    const double zoom = info->zoom;
    const int32_t cw = CanvasWidth(), ch = CanvasHeight();

    if (snapMarkVisible) {
        const Point p = map(align->markPoint.x, align->markPoint.y);
        Cross(target, p, 30, 128, nullptr);
        target->BlendRect(int32_t(p.x - 3), int32_t(p.y - 3), 7, 7, kWhite, 128);
        target->BlendRect(int32_t(p.x - 2), int32_t(p.y - 2), 5, 5, kRed, 128);
    }
    switch (align->GetSnapMode()) {
        case 2: {
            // The grid has a fixed pitch of 100 picture pixels, whatever the zoom, and only its
            // phase follows the overlay offset. An offset of 250 gives -50, and as % keeps the
            // sign, -250 gives 50.
            const int32_t fx = overlayOffsetX != 0 ? -(overlayOffsetX % 100) : 0;
            const int32_t fy = overlayOffsetY != 0 ? -(overlayOffsetY % 100) : 0;
            // The phase lies between -99 and 99, so one extra line before and one after the range
            // are needed to reach both edges.
            for (int32_t k = -1; k <= target->height / 100 + 1; ++k) {
                const double y = 100.0 * k + fy;
                Pair(target, Point(fx, y), Point(fx + target->width + 100.0, y), 64, &clip);
            }
            for (int32_t k = -1; k <= target->width / 100 + 1; ++k) {
                const double x = 100.0 * k + fx;
                Pair(target, Point(x, fy), Point(x, fy + target->height + 100.0), 64, &clip);
            }
            break;
        }
        case 1: {
            double ccx, ccy;
            GetCenterCanvasPoint(&ccx, &ccy);
            const Point c = map(ccx, ccy);
            // Half the length of each line. At zoom 0.5 a canvas of 2000 by 3000 gives 5000 pixels
            // each way from the view centre, well over the canvas diagonal of about 1803 pixels at
            // that zoom.
            const double len = 2 * zoom * (double(cw) + ch);
            const Point d(len * std::cos(align->parallelAngle), len * std::sin(align->parallelAngle));
            const uint8_t opacity = active ? 196 : 64;
            // Rather flat lines are spaced along y and steep ones along x; a horizontal line
            // shifted along x would only fall on itself.
            const bool flat = std::fabs(d.y) < std::fabs(d.x);
            // For a flat direction and a screen 800 high, n is 16 and the shifts run from -800 to
            // 750 around the centre, 50 apart.
            const int32_t n = (flat ? screen->height : screen->width) / 50;
            for (int32_t k = -n; k <= n - 1; ++k) {
                const Point step = flat ? Point(0, 50.0 * k) : Point(50.0 * k, 0);
                Pair(target, Point(c.x + d.x + step.x, c.y + d.y + step.y),
                     Point(c.x - d.x + step.x, c.y - d.y + step.y), opacity, vectorClip);
            }
            if (active) {
                const Point s = map(align->snapX, align->snapY);
                target->BlendRect(int32_t(s.x - 3), int32_t(s.y - 3), 6, 6, kRed, opacity);
            }
            break;
        }
        case 4: {
            // The vanishing point is being built from two lines of two points each, either while
            // Control is held in the active state or while the align object says so.
            const bool constructing = (active && IsKeyDown(kVirtualKeyControl)) || align->constructing;
            if (constructing) {
                const int32_t count = align->constructCount;
                const Point* pts = align->constructPoints;
                const Point pointer = map(align->pointer.x, align->pointer.y);
                // An odd count means a line is half done, so it is stretched from its last point
                // to the pointer. At 0 or 2 the next click starts a line, and a cross marks the
                // pointer instead.
                if (count < 4) {
                    if (active && (count == 0 || count == 2)) Cross(target, pointer, 30, 196, nullptr);
                    if (count == 1 || count == 3) {
                        const Point last = map(pts[count - 1].x, pts[count - 1].y);
                        Pair(target, last, pointer, 196, nullptr);
                    }
                    if (count > 1) Pair(target, map(pts[0].x, pts[0].y), map(pts[1].x, pts[1].y), 196, nullptr);
                } else {
                    Point v;
                    // Lines without an intersection give no vanishing point: the construction is
                    // dropped, to begin again from the first point, and nothing more is drawn in
                    // this pass.
                    if (!IntersectLines(TSegment2D(pts[0].x, pts[0].y, pts[1].x, pts[1].y),
                                        TSegment2D(pts[2].x, pts[2].y, pts[3].x, pts[3].y), &v)) {
                        align->constructCount = 0;
                        align->constructing = false;
                        break;
                    }
                    // Drawing changes state here: the fourth point is turned into the centre, in
                    // whole canvas pixels, which the ordinary rays below and the circles of mode 5
                    // then use.
                    align->centerX = int32_t(v.x);
                    align->centerY = int32_t(v.y);
                    // A and B run from the vanishing point to the middles of the two lines, W is
                    // their mean, and d is the angle from W to A.
                    const Point A((pts[0].x + pts[1].x) / 2 - v.x, (pts[0].y + pts[1].y) / 2 - v.y);
                    const Point B((pts[2].x + pts[3].x) / 2 - v.x, (pts[2].y + pts[3].y) / 2 - v.y);
                    const Point W((A.x + B.x) / 2, (A.y + B.y) / 2);
                    const double d = SafeAtan2(A.y, A.x) - SafeAtan2(W.y, W.x);
                    const Point mv = map(v.x, v.y);
                    for (int32_t k = 0; k <= 8; ++k) {
                        // Nine rays fan out around W in steps of d / 2, from -2d to 2d. With d at
                        // 30 degrees they stand 15 apart; k = 6 points along A and k = 2 lies
                        // equally far on the other side of W, and these two are drawn stronger.
                        const double t = (k - 4) * d / 2, c = std::cos(t), s = std::sin(t);
                        const Point end = map(v.x + 10 * (W.x * c - W.y * s), v.y + 10 * (W.x * s + W.y * c));
                        Pair(target, mv, end, k == 2 || k == 6 ? 128 : 64, nullptr);
                    }
                }
            } else {
                const Point m = map(align->centerX, align->centerY);
                const double L = int32_t(zoom * 2 * (double(cw) + ch));
                const uint8_t opacity = active ? 196 : 96;
                // The 32 rays are 11.25 degrees apart and begin 25 pixels out, which keeps the
                // centre free for the small cross.
                for (int32_t i = 0; i < 32; ++i) {
                    const double t = 2 * kPi * i / 32, c = std::cos(t), s = std::sin(t);
                    Pair(target, Point(m.x + 25 * c, m.y + 25 * s), Point(m.x + L * c, m.y + L * s), opacity,
                         vectorClip);
                }
                Cross(target, m, 5, opacity, nullptr);
            }
            break;
        }
        case 5: {
            const Point m = map(align->centerX, align->centerY);
            // Radii are in canvas pixels. A canvas of 400 by 500 gets a step of 30 and 1800 / 30 =
            // 60 circles, the largest of radius 1770; one of 2000 by 3000 gets a step of 100 and
            // 100 circles.
            const int32_t step = int64_t(cw) + ch < 1000 ? 30 : 100;
            const int64_t circles = 2 * (int64_t(cw) + ch) / step;
            const uint8_t opacity = active ? 196 : 128;
            for (int64_t l = 0; l < circles; ++l) {
                const double R = double(step) * l * zoom, U = 2 * kPi * R;
                int32_t n = 48;
                double half = 7;
                // Circles are drawn as separate dashes. A circumference of 300 pixels gets 30
                // dashes of 8 pixels, about 10 apart; from 768 on the count stays at 48 dashes of
                // 14 pixels, so the gaps widen with the radius.
                if (U < 768) {
                    n = std::max(4, int32_t(U / 10));
                    half = 4;
                }
                for (int32_t k = 0; k < n; ++k) {
                    // The first circle has radius 0 and n = 4. Dashes 0 and 1 make a cross at the
                    // centre, and 2 and 3 would only blend over them again.
                    if (l == 0 && k != 0 && k != n / 4) continue;
                    const double t = 2 * kPi * k / n, c = std::cos(t), s = std::sin(t);
                    const Point p(m.x + R * c, m.y + R * s);
                    // (s, -c) is at right angles to the radius (c, s), so each dash lies along the
                    // tangent.
                    Pair(target, Point(p.x + half * s, p.y - half * c), Point(p.x - half * s, p.y + half * c),
                         opacity, &clip);
                }
            }
            break;
        }
        default:
            break;
    }
}

// Works in view coordinates, because Redraw and ComposeRectAtZoom call it after composite has been
// copied to the screen picture. Besides drawing, it leaves the sampled curve, the panel and the
// button rectangles in the align object, in the coordinates of this picture. Only the curve itself
// is held to the clip.
void CMangaView::DrawCurveGuide(CImage32* target, const NRECT& clip, bool scrolling) {
    CMangaAlign* align = Align();
    if (scrolling || !document || !align || !target || align->GetSnapMode() != 6) return;
    const bool bitmap = IsBitmapPriority();
    auto map = [&](double cx, double cy) {
        Point p;
        if (bitmap)
            CanvasToWindow(cx, cy, &p.x, &p.y);
        else
            info->CanvasToView(cx, cy, &p.x, &p.y);
        return p;
    };
    const bool active = align->active;
    const bool ctrl = IsKeyDown(kVirtualKeyControl);
    std::vector<Point> kept;
    NRECT bounds;
    for (const Point& c : align->curvePoints) {
        const Point p = map(c.x, c.y);
        // Neighbouring points that map to the same position would give the curve a piece of no
        // length. Only neighbours are compared, so a curve may return to an earlier point.
        if (!kept.empty() && kept.back().x == p.x && kept.back().y == p.y) continue;
        kept.push_back(p);
        bounds.UnionPoint(int32_t(p.x), int32_t(p.y));
    }
    // The pointer serves as a provisional last point, so the curve follows it before it is placed;
    // curvePoints is not changed. Holding Control leaves it out.
    if (active && !ctrl) {
        const Point p = map(align->pointer.x, align->pointer.y);
        kept.push_back(p);
        bounds.UnionPoint(int32_t(p.x), int32_t(p.y));
    }
    if (active && align->curvePoints.size() < 2) Cross(target, map(align->pointer.x, align->pointer.y), 30, 196, nullptr);
    for (const Point& p : kept) {
        target->BlendRect(int32_t(p.x - 3), int32_t(p.y - 3), 6, 6, kWhite, 196);
        target->BlendRect(int32_t(p.x - 2), int32_t(p.y - 2), 4, 4, kRed, 196);
    }
    // Cleared before the test, so that with fewer than two points no earlier curve remains.
    align->sampledCurve.clear();
    if (kept.size() > 1) {
        CBezierPath path;
        path.SetSampling(1);
        path.SetSmoothOpen(kept, 1.0);
        CBezierPath::Points line;
        path.ToPolyline(line);
        const uint8_t opacity = active ? 196 : 128;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            Pair(target, line[i], line[i + 1], opacity, &clip);
            // The curve can bulge beyond its control points, so its samples widen the bounds that
            // the panel is built from.
            bounds.UnionPoint(int32_t(line[i].x), int32_t(line[i].y));
        }
        align->sampledCurve = line;
    }
    if (!active) {
        NRECT panel = bounds;
        panel.x -= 15;
        panel.y -= 15;
        panel.width += 30;
        panel.height += 30;
        // The title bar needs room for its buttons. A width of 100 grows by 25 on each side to 150
        // and stays centred on the curve.
        if (panel.width < 150) {
            const int32_t grow = (150 - panel.width) / 2;
            panel.x -= grow;
            panel.width += 2 * grow;
        }
        target->DrawRectOutline(panel.x, panel.y, panel.width, panel.height, kRed, 196);
        target->DrawRectOutline(panel.x + 1, panel.y + 1, panel.width - 2, panel.height - 2, kWhite, 196);
        // The bar sits on top of the frame, 24 pixels high, and the rectangle stored is exactly
        // the one painted below.
        align->panelRect = NRECT(panel.x, panel.y - 24, panel.width, 24);
        target->BlendRect(panel.x, panel.y - 24, panel.width, 24, kRed, 196);
        const int32_t top = panel.y - 24 + 2;
        // Button 0 stands at the right end; from the left come 3, 1 and 2. With panel.x at 100
        // those three start at 102, 124 and 146, each 20 wide with 2 between. The stored
        // rectangles use the same index as the images.
        const int32_t xs[4] = {int32_t(panel.Right()) - 20 - 2, panel.x + 2 + 22, panel.x + 2 + 44, panel.x + 2};
        for (int32_t b = 0; b < 4; ++b) {
            align->buttonRects[b] = NRECT(xs[b], top, 20, 20);
            target->CopyFrom(xs[b], top, align->buttonImages[b]);
        }
    }
    if (align->showCenterMark) {
        Point c = align->fixedCenter;
        // Without a fixed centre the mark goes to the mean of the curveWork points. The test for
        // an empty list also prevents a division by zero, and fixedCenter is then used as it
        // stands.
        if (!align->hasFixedCenter && !align->curveWork.empty()) {
            c = Point();
            for (const Point& p : align->curveWork) {
                c.x += p.x;
                c.y += p.y;
            }
            c.x /= double(align->curveWork.size());
            c.y /= double(align->curveWork.size());
        }
        Cross(target, map(c.x, c.y), 30, 196, nullptr);
    }
}

}  // namespace tavu
