#include <cmath>

#include "image/fixed16.h"
#include "image/image32.h"
#include "image/normalize_clip_rect.h"
#include "image/parallel_for.h"
#include "image/rotated_row.h"

namespace tavu {

namespace {

// start + a * x + b * j, held within +-2^62 like every other position: far rows stay far.
inline int64_t RowPosition(int64_t start, int64_t a, int32_t x, int64_t b, int32_t j) {
    const __int128 p = __int128(start) + __int128(a) * x + __int128(b) * j;
    constexpr __int128 kLimit = __int128(1) << 62;
    return int64_t(p > kLimit ? kLimit : p < -kLimit ? -kLimit : p);
}

}  // namespace

void CImage32::DrawRotatedRect(const CImage32& source, double angle, double scale, uint8_t bilinear,
                               const double* factors, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx,
                               int32_t cy) {
    if (scale == 0 || !pixels || !source.pixels) return;
    if (!NormalizeClipRect(width, height, &x, &y, &w, &h)) return;
    const double inv = 1 / scale;
    const double fx = factors ? factors[0] : 1.0, fy = factors ? factors[1] : 1.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double rowAngle = angle + 1.5707963267948966;
    // A step across the destination, and a step down it, traced back into the source.
    const int64_t dux = ToFixed16(inv * fx * c), duy = ToFixed16(inv * fx * s);
    const int64_t dvx = ToFixed16(inv * fy * std::cos(rowAngle)),
                  dvy = ToFixed16(inv * fy * std::sin(rowAngle));
    // Nearest sampling looks at pixel centres; bilinear weights start from the corners.
    const double o = bilinear ? 0.0 : 0.5;
    // Where destination (0, 0) lies in the source.
    const double ex = inv * fx * (-width * 0.5), ey = inv * fy * (-height * 0.5);
    const double ox = ex * c - ey * s, oy = ex * s + ey * c;
    const int64_t us = ToFixed16(ox + cx + o), vs = ToFixed16(cy + o + oy);

    auto rows = [&](int64_t first, int64_t last) {
        TRotatedRow row;
        row.src = source.pixels;
        row.srcWidth = source.width;
        row.srcHeight = source.height;
        row.du = dux;
        row.dv = duy;
        for (int32_t j = int32_t(y + first); j < y + last; ++j) {
            row.u = RowPosition(us, dux, x, dvx, j);
            row.v = RowPosition(vs, duy, x, dvy, j);
            uint32_t* d = pixels + int64_t(j) * width + x;
            if (bilinear)
                DrawRotatedRowBilinear(row, d, w);
            else
                DrawRotatedRowNearest(row, d, w);
        }
    };
    // Each row reads only the source, so the rows may go to several threads, unless the picture
    // is drawn into itself.
    if (source.pixels == pixels)
        rows(0, h);
    else
        ParallelRanges(h, 16, rows);
}

void CImage32::DrawRotated(const CImage32& source, double angle, double scale, uint8_t bilinear,
                           const double* factors, int32_t cx, int32_t cy) {
    DrawRotatedRect(source, angle, scale, bilinear, factors, 0, 0, width, height, cx, cy);
}

}  // namespace tavu
