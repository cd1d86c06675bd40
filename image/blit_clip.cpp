/*
 * Trims blits, scaled blits, rectangles and lines to the images they touch. The clip functions
 * edit their arguments in place and return false when they find nothing to draw. Cutting the left
 * or top of a blit moves source and destination together, so the pixels stay aligned.
 * PlanScaledBlt runs ClipScaledBltRect first, then turns the surviving rectangle into 16.16
 * positions, steps and a pixel count.
 */
#include "image/blit_clip.h"

#include <cmath>
#include <utility>

#include "image/fixed16.h"
#include "image/safe_math.h"

namespace tavu {

bool ClipBltRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TBltRect* blt) {
    // 64-bit working copies: sums of positions and extents near the 32-bit limits must not wrap.
    int64_t sx = blt->srcX, sy = blt->srcY, w = blt->width, h = blt->height;
    int64_t dx = blt->dstX, dy = blt->dstY;
    if (w + dx <= 0 || h + dy <= 0 || dx >= dstW || dy >= dstH) return false;
    // A source that only touches the edge, such as srcX = -5 with width 5, passes here. Trimming
    // brings its width to 0 and the last line returns false, by which time blt has been rewritten.
    if (sx >= srcW || sy >= srcH || sx + w < 0 || sy + h < 0) return false;

    if (sx + w >= srcW) w = srcW - sx;
    if (sy + h >= srcH) h = srcH - sy;
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (dx + w > dstW) w = dstW - dx;
    if (dy + h > dstH) h = dstH - dy;

    blt->srcX = int32_t(sx);
    blt->srcY = int32_t(sy);
    blt->width = int32_t(w);
    blt->height = int32_t(h);
    blt->dstX = int32_t(dx);
    blt->dstY = int32_t(dy);
    return w > 0 && h > 0;
}

bool ClipScaledBltRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TScaledBltRect* blt) {
    TScaledBltRect& r = *blt;
    if (r.dstWidth <= 0 || r.dstHeight <= 0) return false;
    // An empty source can only end in failure; answering now keeps the divisions by the scale
    // below away from zero.
    if (r.srcWidth <= 0 || r.srcHeight <= 0) return false;
    // Source pixels per destination pixel, taken before any trimming so that clipping does not
    // alter the scale.
    const double kx = r.srcWidth / r.dstWidth;
    const double ky = r.srcHeight / r.dstHeight;

    if (r.srcX < 0) {
        double d = -r.srcX / kx;
        r.dstX += d;
        r.dstWidth -= d;
        r.srcX = 0;
    }
    if (r.srcY < 0) {
        double d = -r.srcY / ky;
        r.dstY += d;
        r.dstHeight -= d;
        r.srcY = 0;
    }
    if (r.dstX < 0) {
        r.srcX -= kx * r.dstX;
        r.srcWidth += kx * r.dstX;
        r.dstWidth += r.dstX;
        r.dstX = 0;
    }
    if (r.dstY < 0) {
        r.srcY -= ky * r.dstY;
        r.srcHeight += ky * r.dstY;
        r.dstHeight += r.dstY;
        r.dstY = 0;
    }
    if (r.dstX + r.dstWidth > dstW) r.dstWidth = dstW - r.dstX;
    if (r.dstY + r.dstHeight > dstH) r.dstHeight = dstH - r.dstY;
    // Source overshoot is converted to destination pixels: with srcW = 100, srcX = 90, scale 2 and
    // dstWidth = 10, the span ends at 110, so 10 / 2 = 5 destination pixels are dropped.
    if (kx * r.dstWidth + r.srcX > srcW) r.dstWidth -= (kx * r.dstWidth + r.srcX - srcW) / kx;
    if (ky * r.dstHeight + r.srcY > srcH) r.dstHeight -= (ky * r.dstHeight + r.srcY - srcH) / ky;
    r.dstWidth = std::ceil(r.dstWidth);
    r.dstHeight = std::ceil(r.dstHeight);

    // Written as a negated conjunction so that a NaN, which fails every comparison, is rejected
    // too.
    if (!(r.dstX + r.dstWidth > 0 && r.dstY + r.dstHeight > 0 && r.dstX < dstW && r.dstY < dstH &&
          r.dstWidth > 0 && r.dstHeight > 0 && r.srcWidth > 0 && r.srcHeight > 0))
        return false;
    r.scaleX = kx;
    r.scaleY = ky;
    // Drawing begins at the whole destination pixel, so the source start moves back by the
    // fraction of a destination pixel that lies before it.
    r.srcX -= kx * FractionalPart(r.dstX);
    r.srcY -= ky * FractionalPart(r.dstY);
    // The step back can pass the image edge: srcX = 0 at scale 2 with dstX = 2.5 gives -1.
    if (r.srcX < 0) r.srcX = 0;
    if (r.srcY < 0) r.srcY = 0;
    return true;
}

bool PlanScaledBlt(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, bool filter,
                   const TScaledBltRect& blt, TScaledBltSpan* span) {
    TScaledBltSpan& s = *span;
    s = TScaledBltSpan();
    s.rect = blt;
    // r refers to s.rect, so after the clip it reads the trimmed values.
    const TScaledBltRect& r = s.rect;
    if (!ClipScaledBltRect(srcW, srcH, dstW, dstH, &s.rect)) return false;

    s.bias = filter ? kFixedOne / 128 : 0;
    s.xStep = ToFixed16(r.scaleX);
    s.yStep = ToFixed16(r.scaleY);
    s.yPos = ToFixed16(r.srcY);
    s.xPos = ToFixed16(r.srcX) + s.bias;
    s.rowStart = TruncToInt32(r.dstY);
    s.rowEnd = TruncToInt32(r.dstY + r.dstHeight);

    s.colStart = TruncToInt32(r.dstX);
    int64_t count = TruncToInt32(r.dstWidth);
    // The clip keeps both ends inside in exact arithmetic; these bounds make sure that the
    // truncations and the filter shift never let a kernel step outside either row.
    if (int64_t(s.colStart) + count > dstW) count = int64_t(dstW) - s.colStart;
    const int64_t lastAllowed = (int64_t(srcW) << 16) - 1;
    // Starting past the last source pixel is no failure: the call returns true and count keeps its
    // reset value.
    if (s.xPos > lastAllowed) return true;
    if (s.xStep > 0) {
        // Counts the steps that stay inside the source row. With srcW = 4, xPos = 0 and a step of
        // 1.5, 262143 / 98304 + 1 = 3 pixels fit, at 0, 1.5 and 3.
        const int64_t fit = (lastAllowed - s.xPos) / s.xStep + 1;
        if (fit < count) count = fit;
    }
    if (s.colStart < 0 || count <= 0) return true;
    s.count = count;
    return true;
}

bool ClipRectToSize(int32_t w, int32_t h, NRECT* rect) {
    int64_t x = rect->x, y = rect->y, rw = rect->width, rh = rect->height;
    // On false the rectangle is left untouched.
    if (rw <= 0 || rh <= 0 || x >= w || y >= h || x + rw <= 0 || y + rh <= 0) return false;
    if (x < 0) {
        rw += x;
        x = 0;
    }
    if (y < 0) {
        rh += y;
        y = 0;
    }
    if (x + rw > w) rw = w - x;
    if (y + rh > h) rh = h - y;
    rect->Set(int32_t(x), int32_t(y), int32_t(rw), int32_t(rh));
    return true;
}

// Clips only along the axis the line mostly follows, and orders the ends so that this coordinate
// rises; swapped records an exchange. The other coordinate may still lie outside rect after a true
// result, so the caller has to bound it while drawing.
bool ClipLineToRect(double* x0, double* y0, double* x1, double* y1, const NRECT& rect, bool* swapped,
                    bool* xMajor) {
    *swapped = false;
    *xMajor = true;
    const double left = rect.x, top = rect.y;
    const double right = double(rect.Right()), bottom = double(rect.Bottom());
    if ((*x0 < left && *x1 < left) || (*y0 < top && *y1 < top) || (*x0 > right && *x1 > right) ||
        (*y0 > bottom && *y1 > bottom))
        return false;

    if (std::fabs(*x0 - *x1) > std::fabs(*y0 - *y1)) {
        if (*x1 < *x0) {
            std::swap(*x0, *x1);
            std::swap(*y0, *y1);
            *swapped = true;
        }
        double slope = *x1 == *x0 ? 0.0 : (*y1 - *y0) / (*x1 - *x0);
        if (*x0 < left) {
            *y0 += (left - *x0) * slope;
            *x0 = left;
        }
        if (*x1 > right) {
            *y1 -= slope * (*x1 - right);
            *x1 = right;
        }
    } else {
        *xMajor = false;
        if (*y1 < *y0) {
            std::swap(*x0, *x1);
            std::swap(*y0, *y1);
            *swapped = true;
        }
        // Exact diagonals and single points also take this branch; for a point both differences
        // are 0, and the test avoids 0 / 0.
        double slope = *y1 == *y0 ? 0.0 : (*x1 - *x0) / (*y1 - *y0);
        if (*y0 < top) {
            *x0 += (top - *y0) * slope;
            *y0 = top;
        }
        if (*y1 > bottom) {
            *x1 -= slope * (*y1 - bottom);
            *y1 = bottom;
        }
    }
    return true;
}

}  // namespace tavu
