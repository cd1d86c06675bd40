// The bitmap-priority redraw, in two stages: the visible document composed unrotated at the
// scale of one mip level (with the grid and snap overlays at that scale) into levelScreen, then
// levelScreen turned, mirrored and scaled by what remains of the zoom into screen (or into the
// margin picture of a scroll gesture), the editing overlays drawn, and the picture presented.
// The whole-view form serves Redraw and Present, the rectangle form RedrawCanvasRect.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/manga_engine.h"
#include "image/parallel_for.h"
#include "image/size_fit.h"
#include "image/time_ms.h"
#include "support/manga_system.h"
#include "view/manga_view.h"
#include "view/view_overlays.h"
#include "view/view_scale.h"

namespace tavu {

namespace {

// The scroll delta (dx, dy) in window axes: turned back by the view angle, x negated when mirrored.
void ToWindowAxes(const CMangaViewInfo& info, double dx, double dy, double* x, double* y) {
    const double c = std::cos(-info.angle), s = std::sin(-info.angle);
    *x = dx * c - dy * s;
    *y = dx * s + dy * c;
    if (info.IsMirrored()) *x = -*x;
}

// The rows of a level picture of W x H in bands of 32, each with the columns a turned draw
// (DrawRotated about (cx, cy) at the angle, scale and factors) into a target of tw x th reads
// from it: the target traced back into the level picture is a parallelogram, and each band
// takes its part, widened by a few pixels for the bilinear block and the rounding of positions.
std::vector<NRECT> ReadBands(int32_t W, int32_t H, int32_t tw, int32_t th, double angle, double scale,
                             const double* factors, double cx, double cy) {
    const double inv = 1 / scale, fx = factors[0], fy = factors[1];
    const double c = std::cos(angle), s = std::sin(angle);
    const double rowAngle = angle + 1.5707963267948966;
    const double dux = inv * fx * c, duy = inv * fx * s;
    const double dvx = inv * fy * std::cos(rowAngle), dvy = inv * fy * std::sin(rowAngle);
    const double ex = inv * fx * (-tw * 0.5), ey = inv * fy * (-th * 0.5);
    const double ox = ex * c - ey * s + cx, oy = ex * s + ey * c + cy;
    struct TPoint {
        double u, v;
    };
    const TPoint corners[4] = {{ox, oy},
                               {ox + dux * tw, oy + duy * tw},
                               {ox + dux * tw + dvx * th, oy + duy * tw + dvy * th},
                               {ox + dvx * th, oy + dvy * th}};
    constexpr int32_t kBand = 32, kMargin = 3;
    std::vector<NRECT> bands;
    for (int32_t y = 0; y < H; y += kBand) {
        const int32_t h = std::min(kBand, H - y);
        // A row is read by the samples whose block starts on it or on the row above.
        const double lo = y - kMargin, hi = y + h + kMargin;
        double minU = 1e300, maxU = -1e300;
        auto take = [&](double u) {
            minU = std::min(minU, u);
            maxU = std::max(maxU, u);
        };
        for (int k = 0; k < 4; ++k) {
            const TPoint& a = corners[k];
            const TPoint& b = corners[(k + 1) % 4];
            if (a.v >= lo && a.v <= hi) take(a.u);
            for (double edge : {lo, hi})
                if ((a.v < edge) != (b.v < edge)) take(a.u + (b.u - a.u) * (edge - a.v) / (b.v - a.v));
        }
        if (!(minU <= maxU)) continue;
        const double x0 = std::max(std::floor(minU) - kMargin, 0.0);
        const double x1 = std::min(std::ceil(maxU) + kMargin + 1, double(W));
        if (x1 > x0) bands.push_back(NRECT(int32_t(x0), y, int32_t(x1 - x0), h));
    }
    return bands;
}

}  // namespace

void CMangaView::ComposeAndPresent(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h,
                                   bool scrolling, bool force, bool presentOnly) {
    if (!document) return;
    bool whole = x == 0 && y == 0 && w == 0 && h == 0;
    const double z = info->zoom;
    const TViewScale vs = ComputeViewScale(z);
    const double s = vs.levelScale, r = vs.remaining, e = vs.enlargement;
    if (!whole && double(w) * s * h * s >= 4194304) whole = true;
    residualZoom = r;
    levelScale = e;
    const double a = info->angle;
    const bool mirrored = info->IsMirrored();
    const double offX = info->offsetX, offY = info->offsetY;
    const int32_t docW = CanvasWidth(), docH = CanvasHeight();
    const int32_t hx = (screen->width - marginScreen->width) / 2;
    const int32_t hy = (screen->height - marginScreen->height) / 2;

    CImageView* target = screen.get();
    if (scrolling && !presentOnly) {
        double dx, dy;
        ToWindowAxes(*info, int32_t(lastDrawOffsetX - offX), int32_t(lastDrawOffsetY - offY), &dx, &dy);
        if (std::fabs(dx) < kMargin && std::fabs(dy) < kMargin && !force) {
            screen->CopyFrom(int32_t(hx - dx), int32_t(hy - dy), *marginScreen);
            PresentWithRulers(window);
            return;
        }
        target = marginScreen.get();
        lastDrawOffsetX = int32_t(offX);
        lastDrawOffsetY = int32_t(offY);
    }

    if (whole) {
        int32_t W = target->width + 4, H = target->height + 4;
        if (r != 1 || a != 0) {
            double ew = 0, eh = 0;
            GetRotatedExtent(NRECT(0, 0, W, H), a, &ew, &eh);
            W = int32_t(ew / r + 1);
            H = int32_t(eh / r + 1);
            W += W & 1;
            H += H & 1;
        }
        // Filled grey below only where the composed part does not cover it. Made anew before the
        // old one goes back: a scroll that cannot have the larger picture draws with the one there.
        // A new one is written at once: its pages count in the memory the program reads only once
        // written, and the work picture asked for next must not pass on the room this one takes.
        const uint32_t* const before = levelScreen->pixels;
        if (!levelScreen->ResizeKeeping(W, H)) {
            DrawWithoutMargin(window, target, presentOnly);
            return;
        }
        if (levelScreen->pixels != before) levelScreen->Fill(kBackgroundGrey);
    }
    const int32_t W = levelScreen->width, H = levelScreen->height;

    int32_t left, top, right, bottom;
    if (whole) {
        const double cw = W / e, ch = H / e;
        left = int32_t(std::floor(docW / 2.0 - cw / 2 - (offX / r) / e));
        top = int32_t(std::floor(docH / 2.0 - ch / 2 - (offY / r) / e));
        right = int32_t(left + cw + 2);
        bottom = int32_t(top + ch + 2);
    } else {
        left = x;
        top = y;
        right = x + w;
        bottom = y + h;
    }
    const double factors[2] = {info->scaleX, info->scaleY};
    NRECT square;
    const bool nothing = left >= docW || top >= docH || right < 0 || bottom < 0 || right - left < 1 ||
                         bottom - top < 1;
    if (nothing && !whole) return;
    if (nothing) {
        levelScreen->Fill(kBackgroundGrey);
        target->Fill(kBackgroundGrey);
    } else {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, docW);
        bottom = std::min(bottom, docH);
        NRECT R(left, top, right - left, bottom - top);
        if (z < 1) R.AlignToGrid(int32_t(1 / s));
        const int32_t pictureW = std::max(int32_t(R.width * s), 1), pictureH = std::max(int32_t(R.height * s), 1);
        // Where the composed picture lands in levelScreen, and the grid's origin there.
        overlayOriginX = W / 2.0 - docW / 2.0 * e;
        overlayOriginY = H / 2.0 - docH / 2.0 * e;
        const int32_t px = int32_t(std::floor(R.x * e + overlayOriginX + offX / r));
        const int32_t py = int32_t(std::floor(R.y * e + overlayOriginY + offY / r));
        overlayOriginX += offX / r;
        overlayOriginY += offY / r;
        overlayOffsetX = overlayOffsetY = 0;

        // A whole redraw at a level's own scale composes straight into levelScreen, with the grey
        // around the picture and the grid drawn over each piece of it while the piece is in the
        // cache (the grid's column lines touch a cache line for every pixel): the pixels of
        // composing apart and copying, without the copy.
        if (whole && !scrolling && z <= 1 && CanCompositeLayersAt(px, py, s)) {
            const NRECT placed(px, py, pictureW, pictureH);
            const uint32_t t0 = GetTimeMs();
            RefreshViewCaches(true, false, -1);
            ClearTileCache();
            ParallelRanges(H, 32, [&](int64_t from, int64_t to) {
                FillAroundCopy(*levelScreen, kBackgroundGrey, pictureW, pictureH, px, py, 0, 0, pictureW,
                               pictureH, int32_t(from), int32_t(to));
            });
            // A turned window reads only a parallelogram of the level picture: the corners outside
            // it are left as they are, never shown.
            const bool turned = a != 0;
            const std::vector<NRECT> areas =
                turned ? ReadBands(W, H, target->width, target->height, a, r, factors, W / 2, H / 2)
                       : std::vector<NRECT>{NRECT(0, 0, W, H)};
            CompositeLayersAt(levelScreen.get(), placed, areas, R.x, R.y, true, vs.level, s, false, false,
                              [&](CImage32* picture, const NRECT& piece) { DrawGrid(picture, piece, false); });
            composeTimeMs = int32_t(GetTimeMs() - t0);
            DrawSnapOverlay(levelScreen.get(), placed, scrolling);
        } else {
            // The work picture is kept from redraw to redraw: a fresh one of the window's size would
            // cost its pages every time.
            CImage32& work = workPicture;
            if (!work.ResizeKeeping(pictureW, pictureH)) {
                if (target == marginScreen.get()) {
                    DrawWithoutMargin(window, target, presentOnly);
                    return;
                }
                if (whole) levelScreen->Fill(kBackgroundGrey);
                return;
            }

            uint32_t t0 = GetTimeMs();
            if (whole && !scrolling) RefreshViewCaches(true, false, -1);
            if (scrolling) {
                const int32_t nx = work.width / kBlock + 2, ny = work.height / kBlock + 2;
                const int32_t L = int32_t(kBlock / s);
                const int32_t bx = (R.x / L) * L, by = (R.y / L) * L;
                const int32_t sx = int32_t(-(R.x % L) * s), sy = int32_t((by - R.y) * s);
                int32_t hits = 0;
                bool missing = false;
                for (int32_t i = 0; i < ny; ++i)
                    for (int32_t j = 0; j < nx; ++j) {
                        const int32_t cx = int32_t(bx + j * kBlock / s), cy = int32_t(by + i * kBlock / s);
                        bool hit = false;
                        CImage32* block = GetCachedTile(cx, cy, NRECT(cx, cy, kBlock, kBlock), vs.level, s, &hit);
                        if (hit) ++hits;
                        if (block)
                            work.CopyFrom(j * kBlock + sx, i * kBlock + sy, *block);
                        else
                            missing = true;
                    }
                tileCacheHitPercent = hits * 100 / (nx * ny);
                // No block at all to be had: the picture composed whole, as without the cache.
                if (missing) CompositeLayers(&work, R.x, R.y, whole, R, vs.level, s, false, false);
            } else {
                ClearTileCache();
                CompositeLayers(&work, R.x, R.y, whole, R, vs.level, s, false, false);
            }
            composeTimeMs = int32_t(GetTimeMs() - t0);

            // The grid and snap overlays drawn at the level picture's scale, on a copy of the part
            // just placed when that part is not the whole picture.
            auto overlaysOnCopy = [&](const NRECT& placed) {
                const NRECT part = [&] {
                    NRECT p = placed;
                    return ClipRectToLevel(p) ? p : NRECT();
                }();
                if (part.width <= 0 || part.height <= 0) return;
                CImage32 copy(part.width, part.height);
                copy.CopyRectFrom(0, 0, *levelScreen, part.x, part.y, part.width, part.height);
                overlayOriginX -= part.x;
                overlayOriginY -= part.y;
                overlayOffsetX = part.x;
                overlayOffsetY = part.y;
                DrawGrid(&copy, NRECT(0, 0, copy.width, copy.height), scrolling);
                DrawSnapOverlay(&copy, NRECT(0, 0, copy.width, copy.height), scrolling);
                levelScreen->CopyFrom(part.x, part.y, copy);
            };
            if (z > 1) {
                const int32_t ew = int32_t(work.width * e), eh = int32_t(work.height * e);
                if (whole) levelScreen->Fill(kBackgroundGrey);
                levelScreen->StretchCopyTo(px, py, ew, eh, work);
                overlaysOnCopy(NRECT(px, py, ew, eh));
            } else if (whole) {
                // The grid over each band of the copy while the band is in the cache.
                const NRECT placed(px, py, work.width, work.height);
                CopyAmidFill(*levelScreen, kBackgroundGrey, work, px, py, 0, 0, work.width, work.height,
                             [&](int32_t y0, int32_t y1) {
                                 const int64_t b0 = std::max<int64_t>(placed.y, y0);
                                 const int64_t b1 = std::min<int64_t>(placed.Bottom(), y1);
                                 if (b1 > b0)
                                     DrawGrid(levelScreen.get(), NRECT(placed.x, int32_t(b0), placed.width, int32_t(b1 - b0)),
                                              scrolling);
                             });
                DrawSnapOverlay(levelScreen.get(), NRECT(px, py, work.width, work.height), scrolling);
            } else {
                levelScreen->CopyFrom(px, py, work);
                overlaysOnCopy(NRECT(px, py, work.width, work.height));
            }
        }

        bool smooth = r != 1 || IsObliqueAngle(a);
        if (presentOnly) smooth = false;
        if (scrolling && IsObliqueAngle(a)) smooth = false;
        const uint32_t t1 = GetTimeMs();
        if (whole) {
            if (scrolling && !smooth && a == 0 && !mirrored) {
                if (r != 1)
                    target->StretchCopyTo(int32_t(std::floor(target->width / 2.0 - r * W / 2)),
                                          int32_t(std::floor(target->height / 2.0 - r * H / 2)), int32_t(W * r),
                                          int32_t(H * r), *levelScreen);
                else
                    target->CopyFrom(int32_t(std::floor(target->width / 2.0 - W / 2.0)),
                                     int32_t(std::floor(target->height / 2.0 - H / 2.0)), *levelScreen);
            } else {
                target->DrawRotated(*levelScreen, a, r, smooth, factors, W / 2, H / 2);
            }
            DrawCurveGuide(target, NRECT(0, 0, target->width, target->height), scrolling);
        } else {
            square = CanvasRectToWindowSquare(x, y, w, h, a, e);
            target->DrawRotatedRect(*levelScreen, a, r, smooth, factors, square.x, square.y, square.width,
                                    square.height, W / 2, H / 2);
            DrawCurveGuide(target, square, scrolling);
        }
        transformTimeMs = int32_t(GetTimeMs() - t1);

        if (!scrolling && (whole || Settings().quickMask)) {
            DrawEditingMarks();
            if (transformActive) DrawTransformFrame();
        }
    }
    if (target == marginScreen.get()) screen->CopyFrom(hx, hy, *marginScreen);
    if (whole) {
        PresentWithRulers(window);
        return;
    }
    if (Settings().rulerShow) {
        screen->CopyRectFrom(square.x, square.y, *hRuler, square.x, square.y, square.width, square.height);
        screen->CopyRectFrom(square.x, square.y, *vRuler, square.x, square.y, square.width, square.height);
    }
    screen->DrawRectToWindow(window, originX + square.x, originY + square.y, square.x, square.y, square.width,
                             square.height);
}

void CMangaView::DrawWithoutMargin(platform::HWND window, const CImageView* target, bool presentOnly) {
    if (target != marginScreen.get()) return;
    ResetLastDrawOffset();
    ComposeAndPresent(window, 0, 0, 0, 0, false, true, presentOnly);
}

bool CMangaView::ClipRectToLevel(NRECT& rect) const {
    const int64_t x0 = std::max<int64_t>(rect.x, 0), y0 = std::max<int64_t>(rect.y, 0);
    const int64_t x1 = std::min<int64_t>(rect.Right(), levelScreen->width);
    const int64_t y1 = std::min<int64_t>(rect.Bottom(), levelScreen->height);
    if (x1 <= x0 || y1 <= y0) return false;
    rect = NRECT(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
    return true;
}

}  // namespace tavu
