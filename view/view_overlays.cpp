/*
 * Fills picture backgrounds while writing as few pixels twice as it can, and draws a two-colour
 * guide line. The checkerboard repeats rows already drawn instead of computing each one. The
 * banded copy runs on worker threads, and each band goes through fill, copy and callback in that
 * order. The fill and the copy clip separately but must agree on the covered rectangle, or pixels
 * would be left unwritten.
 */
#include "view/view_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/blit_clip.h"
#include "image/parallel_for.h"
#include "image/safe_math.h"

namespace tavu {

void FillCheckerRows(CImage32& target, const NRECT& rect, uint32_t colourA, uint32_t colourB, int32_t period,
                     int32_t offsetX, int32_t offsetY) {
    const int32_t x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int32_t x1 = int32_t(std::min<int64_t>(rect.Right(), target.width));
    const int32_t y1 = int32_t(std::min<int64_t>(rect.Bottom(), target.height));
    // Leaves empty, fully clipped and period-below-1 cases to the plain kernel, so the mask below
    // is never built from a zero period.
    if (!target.pixels || period < 1 || x1 <= x0 || y1 <= y0) {
        target.FillCheckerRect(rect.x, rect.y, rect.width, rect.height, colourA, colourB, period, offsetX, offsetY);
        return;
    }
    // A row's pattern depends only on whether it lies in the first half of its period.
    const uint32_t mask = uint32_t(period) - 1, half = uint32_t(period) / 2;
    const uint32_t oy = uint32_t(WrapCoordinate(offsetY, period));
    const uint32_t* first[2] = {nullptr, nullptr};
    const size_t bytes = size_t(x1 - x0) * sizeof(uint32_t);
    for (int32_t row = y0; row < y1; ++row) {
        // Unsigned subtraction may wrap below zero, and the mask brings it back: with period 16
        // and oy 5, row 2 gives 13, which is not below 8, so kind 0.
        const int kind = ((uint32_t(row) - oy) & mask) < half ? 1 : 0;
        uint32_t* p = target.pixels + target.RowOffset(row) / int64_t(sizeof(uint32_t)) + x0;
        if (first[kind]) {
            std::memcpy(p, first[kind], bytes);
        } else {
            // The offsets are passed unchanged although the start is clipped, so the pattern must
            // be anchored to the picture, not to the rectangle.
            target.FillCheckerRect(x0, row, x1 - x0, 1, colourA, colourB, period, offsetX, offsetY);
            first[kind] = p;
        }
    }
}

void FillAroundCopy(CImage32& target, uint32_t colour, int32_t sourceW, int32_t sourceH, int32_t dx, int32_t dy,
                    int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t rowFrom, int32_t rowTo) {
    const int32_t W = target.width;
    const int32_t top = std::max(rowFrom, 0), end = std::min(rowTo, target.height);
    if (end <= top) return;
    // The rows [y0, y1) of the band from x0 to x1.
    auto fill = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        y0 = std::max(y0, top);
        y1 = std::min(y1, end);
        if (x1 > x0 && y1 > y0) target.FillRect(x0, y0, x1 - x0, y1 - y0, colour);
    };
    TBltRect r{sx, sy, w, h, dx, dy};
    // Nothing will be copied, so the whole row range takes the colour.
    if (!ClipBltRect(sourceW, sourceH, target.width, target.height, &r) || r.width <= 0 || r.height <= 0) {
        fill(0, W, top, end);
        return;
    }
    const int32_t bottom = r.dstY + r.height, right = r.dstX + r.width;
    // Copying 20 x 10 to (5, 4) in a 37 x 41 picture fills rows 0-3 and 14-40 fully, then columns
    // 0-4 and 25-36 between them.
    fill(0, W, 0, r.dstY);
    fill(0, W, bottom, target.height);
    fill(0, r.dstX, r.dstY, bottom);
    fill(right, W, r.dstY, bottom);
}

void CopyAmidFill(CImage32& target, uint32_t colour, const CImage32& source, int32_t dx, int32_t dy, int32_t sx,
                  int32_t sy, int32_t w, int32_t h, const std::function<void(int32_t, int32_t)>& eachBand) {
    if (!target.pixels || target.height <= 0) return;
    // Bands of at least 32 rows: a few for each worker, each written while it stays in the cache.
    ParallelRanges(target.height, 32, [&](int64_t from, int64_t to) {
        const int32_t y0 = int32_t(from), y1 = int32_t(to);
        FillAroundCopy(target, colour, source.width, source.height, dx, dy, sx, sy, w, h, y0, y1);
        // The rows of the copy's destination inside the band.
        const int64_t c0 = std::max<int64_t>(dy, y0), c1 = std::min<int64_t>(int64_t(dy) + std::max(h, 0), y1);
        if (c1 > c0)
            target.CopyRectFrom(dx, int32_t(c0), source, sx, int32_t(sy + (c0 - dy)), w, int32_t(c1 - c0));
        if (eachBand) eachBand(y0, y1);
    });
}

void DrawLinePair(CImage32* target, double x0, double y0, double x1, double y1, uint32_t first, uint32_t second,
                  uint8_t opacity) {
    target->DrawLine(x0, y0, x1, y1, first, opacity);
    // An exact diagonal counts as steep, so its second line goes to the right.
    if (std::fabs(x1 - x0) > std::fabs(y1 - y0))
        target->DrawLine(x0, y0 + 1, x1, y1 + 1, second, opacity);
    else
        target->DrawLine(x0 + 1, y0, x1 + 1, y1, second, opacity);
}

}  // namespace tavu
