#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "image/bilinear_span.h"
#include "image/fixed16.h"
#include "image/image32.h"
#include "image/normalize_clip_rect.h"
#include "image/parallel_for.h"
#include "image/pixel_at.h"
#include "image/simd_level.h"

namespace tavu {

void CImage32::SampleBilinear(const CImage32& source, int64_t x16, int64_t y16, uint32_t* dest) {
    const uint32_t fx = uint32_t(x16 >> 8) & 255, fy = uint32_t(y16 >> 8) & 255;
    const int64_t x0 = x16 >> 16, y0 = y16 >> 16;
    // The four weights always sum to 255.
    const uint32_t w00 = (256 - fx) * (255 - fy) >> 8;
    const uint32_t w10 = (fx + 1) * (255 - fy) >> 8;
    const uint32_t w01 = (256 - fx) * fy >> 8;
    const uint32_t w11 = 255 - w00 - w10 - w01;
    const uint32_t p[4] = {PixelAt(source, x0, y0), PixelAt(source, x0 + 1, y0), PixelAt(source, x0, y0 + 1),
                           PixelAt(source, x0 + 1, y0 + 1)};
    const uint32_t weight[4] = {w00, w10, w01, w11};
    uint32_t alpha = 0, b = 0, g = 0, r = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t aw = (p[k] >> 24) * weight[k];
        alpha += aw;
        b += (p[k] & 255) * aw;
        g += ((p[k] >> 8) & 255) * aw;
        r += ((p[k] >> 16) & 255) * aw;
    }
    // Transparent neighbours lend no colour; they only lower the alpha.
    if (alpha == 0) {
        *dest = 0;
        return;
    }
    *dest = ((alpha / 255) << 24) | ((r / alpha) << 16) | ((g / alpha) << 8) | (b / alpha);
}

void CImage32::TransformRectFrom(const CImage32& source, double angle, double scale, uint8_t bilinear,
                                 const double* factors, int32_t x, int32_t y, int32_t w, int32_t h,
                                 double centreX, double centreY) {
    if (scale == 0 || !pixels || !source.pixels) return;
    if (!NormalizeClipRect(width, height, &x, &y, &w, &h)) return;
    const double inv = 1 / scale;
    const double fx = factors ? factors[0] : 1.0, fy = factors ? factors[1] : 1.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // One destination pixel to the right moves the source position by (inv * fx, 0) turned.
    const int64_t stepU = ToFixed16(inv * fx * c), stepV = ToFixed16(inv * fx * s);
    const int32_t halfW = width / 2, halfH = height / 2;
    // Rows that stay on one source row pair (no rotation) may take the vector spans, whose 32-bit
    // positions need the source narrower than 32768 pixels.
    // An image transformed onto itself reads pixels that earlier rows and pixels have already
    // written; only the plain order, pixel after pixel and row after row, gives that result.
    const bool inPlace = source.pixels == pixels;
    const bool spans =
        bilinear && stepV == 0 && source.width < 32768 && !inPlace && GetSimdLevel() != TSimdLevel::Scalar;
    // Turned rows go to the vector path where every position and a group's offsets fit 32 bits.
    const bool turned = bilinear && stepV != 0 && source.width < 32768 && source.height < 32768 && !inPlace &&
                        std::max(std::abs(stepU), std::abs(stepV)) < (int64_t(1) << 27) &&
                        GetSimdLevel() == TSimdLevel::Avx2;

    auto transformRow = [&](int32_t row) {
        const double u = double(x - halfW) * fx * inv, v = double(row - halfH) * fy * inv;
        int64_t u16 = ToFixed16(u * c - v * s + centreX + 0.5);
        int64_t v16 = ToFixed16(u * s + v * c + centreY + 0.5);
        uint32_t* d = pixels + int64_t(row) * width + x;
        // Only the run of pixels whose sample can touch the source is visited; a bilinear sample
        // touches it from one pixel before the first column and row.
        const int64_t lo = bilinear ? -kFixedOne : 0;
        int64_t begin = 0, end = w;
        NarrowStepRun(u16, stepU, lo, int64_t(source.width) << 16, &begin, &end);
        NarrowStepRun(v16, stepV, lo, int64_t(source.height) << 16, &begin, &end);
        if (begin >= end) begin = end = 0;
        if (!bilinear) {
            u16 += begin * stepU;
            v16 += begin * stepV;
            for (int64_t i = begin; i < end; ++i, u16 += stepU, v16 += stepV)
                d[i] = source.pixels[(v16 >> 16) * source.width + (u16 >> 16)];
            return;
        }
        // Wholly outside, a bilinear sample is transparent.
        std::fill(d, d + begin, 0u);
        std::fill(d + end, d + w, 0u);
        auto samples = [&](int64_t from, int64_t to) {
            int64_t p = u16 + from * stepU, q = v16 + from * stepV;
            for (int64_t i = from; i < to; ++i, p += stepU, q += stepV) SampleBilinear(source, p, q, d + i);
        };
        if (turned && begin < end) {
            // The samples whose 2 x 2 block lies wholly inside the source.
            int64_t inner = begin, innerEnd = end;
            NarrowStepRun(u16, stepU, 0, int64_t(source.width - 1) << 16, &inner, &innerEnd);
            NarrowStepRun(v16, stepV, 0, int64_t(source.height - 1) << 16, &inner, &innerEnd);
            if (inner >= innerEnd) inner = innerEnd = end;
            samples(begin, inner);
            TTurnedSpan span;
            span.src = source.pixels;
            span.width = source.width;
            span.u = int32_t(u16 + inner * stepU);
            span.v = int32_t(v16 + inner * stepV);
            span.du = int32_t(stepU);
            span.dv = int32_t(stepV);
            const int64_t done = inner + BilinearTurnedSpan(span, d + inner, int32_t(innerEnd - inner));
            samples(done, end);
            return;
        }
        const int64_t y0 = v16 >> 16;
        if (!spans || begin >= end || y0 < 0 || y0 + 1 >= source.height) {
            samples(begin, end);
            return;
        }
        // The samples whose 2 x 2 block lies wholly inside the source rows.
        int64_t inner = begin, innerEnd = end;
        NarrowStepRun(u16, stepU, 0, int64_t(source.width - 1) << 16, &inner, &innerEnd);
        if (inner >= innerEnd) inner = innerEnd = end;
        samples(begin, inner);
        TBilinearSpan span;
        span.top = source.pixels + y0 * source.width;
        span.bottom = span.top + source.width;
        span.width = source.width;
        span.fy = uint32_t(v16 >> 8) & 255;
        span.u = int32_t(u16 + inner * stepU);
        span.du = int32_t(stepU);
        const double vNext = double(row + 1 - halfH) * fy * inv;
        const int64_t y0Next = ToFixed16(u * s + vNext * c + centreY + 0.5) >> 16;
        if (y0Next != y0 && y0Next >= 0 && y0Next + 1 < source.height)
            span.nextTop = source.pixels + y0Next * source.width;
        const int64_t done = inner + BilinearSpan(span, d + inner, int32_t(innerEnd - inner));
        samples(done, end);
    };
    // Rows are independent, so any number of threads gives the same pixels.
    auto rows = [&](int64_t first, int64_t last) {
        for (int64_t row = first; row < last; ++row) transformRow(int32_t(y + row));
    };
    if (inPlace)
        rows(0, h);
    else
        ParallelRanges(h, 16, rows);
}

void CImage32::TransformFrom(const CImage32& source, double angle, double scale, uint8_t bilinear,
                             const double* factors, double centreX, double centreY) {
    TransformRectFrom(source, angle, scale, bilinear, factors, 0, 0, width, height, centreX, centreY);
}

}  // namespace tavu
