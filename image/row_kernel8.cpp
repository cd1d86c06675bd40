/*
 * Applies one fill, copy, mask or conversion rule to a run of bytes in an 8-bit row. The kernels
 * keep nothing between calls, and except in FillSpanAA8 the record's mode is examined once per
 * span, ahead of the pixel loop. Weights run from 0 to 255 and the divisions by 255 truncate.
 * FillSpanAA8 clips to the width it is given; the other kernels check only for null and an empty
 * count, so the caller must already have clipped x and count to the rows.
 */
#include "image/row_kernel8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/bit_span.h"
#include "image/blend_pixel.h"
#include "image/pixel_value.h"

namespace tavu {

namespace {

// floor((a*v + (255-a)*d) / 255).
inline uint8_t Mix8(uint32_t d, uint32_t v, uint32_t a) {
    // Exact at both ends: a = 0 returns d and a = 255 returns v. An a above 255 would make 255 - a
    // wrap. With d = 100, v = 200, a = 128 the result is 38300 / 255 = 150.
    return uint8_t((a * v + (255 - a) * d) / 255);
}

}  // namespace

void FillSpan8(const TFillInfo8& info, uint8_t* row, int x, int count) {
    if (!row || count <= 0) return;
    uint8_t* d = row + x;
    const uint32_t v = info.value, a = info.opacity;
    switch (info.mode) {
        case 0:
            std::memset(d, int(v), size_t(count));
            return;
        case 1:
        case 2:
        case 3:
            if (a == 255) {
                std::memset(d, int(v), size_t(count));
                return;
            }
            for (int i = 0; i < count; ++i) d[i] = Mix8(d[i], v, a);
            return;
        case 7:
            for (int i = 0; i < count; ++i) {
                // With v above d, the truncated mix stays between the two and cannot lower the
                // byte: 50 with v = 100 and a = 128 becomes 75.
                if (d[i] < v) d[i] = Mix8(d[i], v, a);
            }
            return;
        default:
            return;
    }
}

void FillSpanAA8(const TFillInfo8& info, uint8_t* row, int width, double x0, double x1) {
    if (!row || width <= 0) return;
    double lo = std::min(x0, x1), hi = std::max(x0, x1);
    if (!(hi >= 0) || !(lo < width)) return;  // also refuses NaN
    lo = std::max(lo, 0.0);
    const int e0 = int(lo);
    // Casting a double beyond the range of int is undefined, so a far or infinite end becomes
    // width before any cast. The loop then stops at width - 1 without meeting e1, and fracHi goes
    // unused.
    const int e1 = hi < width ? int(hi) : width;  // past the row: never reached
    const int i1 = std::min(e1, width - 1);
    const double fracLo = lo - std::trunc(lo), fracHi = hi - std::trunc(hi);
    const uint32_t a = info.opacity, v = info.value;
    if (e0 == e1) {
        // Both ends inside one pixel; a span cut at the row's end is weighted below instead.
        BlendValue8(row[e0], uint8_t(v), uint8_t(uint32_t(int((fracHi - fracLo) * 255)) * a / 255));
        return;
    }
    for (int i = e0; i <= i1; ++i) {
        uint32_t w = a;
        // Subtracting the truncated uncovered part makes abutting spans complementary: at full
        // opacity, one ending at 5.75 weighs that pixel 191 and one starting there weighs it 64,
        // together 255.
        if (i == e0) w = a * (255 - uint32_t(int(fracLo * 255))) / 255;
        // A whole-number end has fraction 0, so the pixel at that position keeps its value and the
        // right end is exclusive.
        if (i == e1) w = uint32_t(int(fracHi * 255)) * a / 255;
        row[i] = w == 255 ? uint8_t(v) : Mix8(row[i], v, w);
    }
}

void BltSpan8(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0) return;
    const uint8_t* s = src + sx;
    uint8_t* d = dst + dx;
    const uint8_t a = info.opacity;
    switch (info.mode) {
        case 0:
            // The direction shows when the rows overlap: with d one byte after s, the first byte
            // spreads over the whole span, which memmove would not do.
            for (int i = 0; i < count; ++i) d[i] = s[i];  // ascending, like the 32-bit copy
            return;
        case 1:
            for (int i = 0; i < count; ++i) d[i] &= s[i];
            return;
        case 2:
            for (int i = 0; i < count; ++i) d[i] |= s[i];
            return;
        case 4:
            for (int i = 0; i < count; ++i) BlendValue8(d[i], s[i], a);
            return;
        case 5:
            for (int i = 0; i < count; ++i) {
                if (s[i] != info.keyValue) BlendValue8(d[i], s[i], a);
            }
            return;
        case 6:
            for (int i = 0; i < count; ++i) AddValue8(d[i], s[i], a);
            return;
        case 7:
            for (int i = 0; i < count; ++i) SubtractValue8(d[i], s[i], a);
            return;
        case 9:
            // Unlike mode 6 the sum wraps around.
            for (int i = 0; i < count; ++i) d[i] = uint8_t(d[i] + uint32_t(a) * s[i] / 255);
            return;
        case 11:
            for (int i = 0; i < count; ++i) SubtractValue8(d[i], uint8_t(255 - s[i]), a);
            return;
        case 15: {
            const uint32_t p = info.paintValue;
            for (int i = 0; i < count; ++i) {
                const uint32_t v = s[i];
                // The two shortcuts give the same bytes as the general formula at weights 0 and
                // 255.
                if (v == 0) continue;
                if (v == 255 && a == 255) {
                    d[i] = uint8_t(p);
                    continue;
                }
                const uint32_t w = a == 255 ? v : uint32_t(a) * v / 255;
                d[i] = uint8_t((p * w + (255 - w) * d[i]) / 255);
            }
            return;
        }
        default:
            return;
    }
}

void StretchBltSpan8(const TBltInfo8& info, const uint8_t* src, uint8_t* dst, int dx, int count,
                     int32_t start, int32_t step) {
    if (!src || !dst || count <= 0) return;
    uint8_t* d = dst + dx;
    const uint8_t a = info.opacity;
    // The position is 16.16 fixed point from the start of src, and each call of next() consumes
    // one sample, so a loop must call it exactly once per pixel. Start and step of 0x8000 read
    // indices 0, 1, 1, 2. Nothing clamps the index: start + (count - 1) * step has to stay inside
    // the source row.
    int64_t pos = start;
    // 64-bit positions: a long span or a large step must not wrap.
    auto next = [&]() {
        const uint8_t v = src[pos >> 16];
        pos += step;
        return v;
    };
    switch (info.mode) {
        case 0:
            for (int i = 0; i < count; ++i) d[i] = next();
            return;
        case 4:
            for (int i = 0; i < count; ++i) BlendValue8(d[i], next(), a);
            return;
        case 6:
            for (int i = 0; i < count; ++i) AddValue8(d[i], next(), a);
            return;
        default:
            return;  // mode 8 and the others leave the row as it is
    }
}

void BltMaskedSpan8(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                    const uint8_t* mask) {
    if (!src || !dst || !mask || count <= 0) return;
    const uint8_t* s = src + sx;
    const uint8_t* m = mask + sx;
    uint8_t* d = dst + dx;
    const uint32_t a = info.opacity;
    switch (info.mode) {
        case 0:
        case 4:
        case 25:
            // Mode 0 is no plain copy here: mask and opacity both weigh it, just as in mode 4.
            for (int i = 0; i < count; ++i) BlendValue8(d[i], s[i], uint8_t(m[i] * a / 255));
            return;
        case 15: {
            if (a == 0) return;
            const uint32_t p = info.paintValue;
            for (int i = 0; i < count; ++i) {
                const uint32_t v = s[i], mv = m[i];
                if (v == 0 || mv == 0) continue;
                // Opacity is applied before the mask and each division truncates, so the order is
                // part of the result: v = 200, a = 128, mv = 128 gives 100, then 50.
                uint32_t e = a == 255 ? v : v * a / 255;
                if (mv < 255) e = e * mv / 255;
                d[i] = (v == 255 && e == 255) ? uint8_t(p) : uint8_t(((255 - e) * d[i] + e * p) / 255);
            }
            return;
        }
        default:
            return;
    }
}

void BltSpan1To8(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0 || info.mode != 0) return;
    uint8_t* d = dst + dx;
    // sx counts bits, not bytes; widening it first keeps sx + i from overflowing int.
    for (int i = 0; i < count; ++i) d[i] = GetBitAt(src, int64_t(sx) + i) ? 255 : 0;
}

void BltSpan32To8(const TBltInfo8& info, const uint32_t* src, int sx, uint8_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0) return;
    const uint32_t* s = src + sx;
    uint8_t* d = dst + dx;
    switch (info.mode) {
        case 0:
        case 19:
            // The old byte is overwritten whatever the alpha, so a transparent pixel stores 0.
            // Alpha 128 with luminance 55 stores 128 * 200 / 255 = 100.
            for (int i = 0; i < count; ++i) d[i] = uint8_t((s[i] >> 24) * (255 - PixelLuminance(s[i])) / 255);
            return;
        case 12:
        case 25:
            for (int i = 0; i < count; ++i) {
                BlendValue8(d[i], uint8_t(255 - PixelLuminance(s[i])), uint8_t(s[i] >> 24));
            }
            return;
        case 20:
            for (int i = 0; i < count; ++i) d[i] = uint8_t(s[i] >> 24);
            return;
        default:
            return;
    }
}

}  // namespace tavu
