/*
 * Scales 32-bit images. The general resampler maps each destination pixel to a 16.16 source
 * position and takes the nearest pixel, an area average or six samples, according to the quality.
 * Both averaging ways collect into the same alpha-weighted sums, which turn into a colour at the
 * end. Halving and quartering skip the positions and average fixed blocks instead.
 */
#include "image/blit_clip.h"
#include "image/fixed16.h"
#include "image/image32.h"
#include "image/pixel_at.h"
#include "image/pixel_average.h"

namespace tavu {

namespace {

// Alpha-weighted sums of a footprint. 64-bit: a footprint of more than about 257 x 257 source
// pixels would overflow 32-bit sums of channel x alpha.
struct TAreaSum {
    // A whole pixel weighs 255. alpha adds up pixel alpha scaled by that weight, while weight
    // counts transparent pixels too.
    uint64_t alpha = 0, weight = 0, b = 0, g = 0, r = 0;

    void Add(uint32_t p, uint64_t a) {
        alpha += a;
        b += (p & 255) * a;
        g += ((p >> 8) & 255) * a;
        r += ((p >> 16) & 255) * a;
    }
    // Colour unweighted by transparent pixels; alpha = covered share of the weight.
    uint32_t Result() const {
        // Also keeps the divisions below from dividing by zero: a zero weight sum implies a zero
        // alpha sum.
        if (alpha == 0) return 0;
        // Two opaque pixels out of four give 510 * 255 / 1020 = 127, half covered.
        const uint32_t a = uint32_t(alpha * 255 / weight) & 255;
        return (a << 24) | ((uint32_t(r / alpha) & 255) << 16) | ((uint32_t(g / alpha) & 255) << 8) |
               (uint32_t(b / alpha) & 255);
    }
};

// Area average over the source pixels sx0..sx1 by sy0..sy1 (ends included): the partial first
// and last column and row weigh by their covered fraction in 1/256 steps.
uint32_t AreaAverage(const CImage32& src, int64_t fx0, int64_t stepX, int64_t fy0, int64_t stepY) {
    const int64_t fx1 = fx0 + stepX, fy1 = fy0 + stepY;
    const int64_t sx0 = fx0 >> 16, sx1 = fx1 >> 16, sy0 = fy0 >> 16, sy1 = fy1 >> 16;
    // cut is the part of the first column before the footprint, keep the part of the last column
    // inside it. A footprint from 0.5 to 2.25 has cut 128 and keep 64, so its columns weigh 127,
    // 255 and 64.
    const uint32_t cutX0 = uint32_t(fx0 >> 8) & 255, keepX1 = uint32_t(fx1 >> 8) & 255;
    const uint32_t cutY0 = uint32_t(fy0 >> 8) & 255, keepY1 = uint32_t(fy1 >> 8) & 255;
    TAreaSum sum;
    for (int64_t sy = sy0; sy <= sy1; ++sy) {
        uint32_t wy = 255;
        if (sy == sy0) wy -= cutY0;
        // When the footprint lies within one row both reductions apply and leave keepY1 - cutY0,
        // which cannot go below zero because the footprint's end is not before its start.
        if (sy == sy1) wy -= 255 - keepY1;
        const bool edgeRow = sy == sy0 || sy == sy1;
        for (int64_t sx = sx0; sx <= sx1; ++sx) {
            const uint32_t p = PixelAt(src, sx, sy);
            if (edgeRow || sx == sx0 || sx == sx1) {
                uint32_t wx = 255;
                if (sx == sx0) wx -= cutX0;
                if (sx == sx1) wx -= 255 - keepX1;
                const uint32_t w = wx * wy / 255;
                sum.weight += w;
                sum.Add(p, (p >> 24) * w / 255);
            } else {
                sum.weight += 255;
                sum.Add(p, p >> 24);
            }
        }
    }
    return sum.Result();
}

// Six samples, three across and two down, from the footprint's top-left corner.
uint32_t Supersample3x2(const CImage32& src, int64_t bx, int64_t by, int64_t subX, int64_t subY) {
    TAreaSum sum;
    for (int64_t m = 0; m < 2; ++m)
        for (int64_t n = 0; n < 3; ++n) {
            // The offsets are whole pixels from the truncated corner: a ratio of 3 across gives
            // columns 0, 1 and 2, while at a ratio of 1 all six samples hit the same pixel.
            const uint32_t p = PixelAt(src, bx + ((subX * n) >> 16), by + ((subY * m) >> 16));
            sum.weight += 255;
            sum.Add(p, p >> 24);
        }
    return sum.Result();
}

}  // namespace

bool CImage32::ResampleRectFrom(const CImage32& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                uint8_t quality, TProgressCallback progress) {
    // A quality without a rule is refused rather than reported done with nothing written.
    if (quality != 0 && quality != 1 && quality != 3) return false;
    if (!pixels || !source.pixels) return false;
    // The ratios come from the whole images, not from the rectangle, so a part drawn alone matches
    // the same part of a full resample.
    const double rx = double(source.width) / double(width);
    const double ry = double(source.height) / double(height);

    NRECT clip(x, y, w, h);
    if (!ClipRectToSize(width, height, &clip)) return true;
    const int64_t x0 = clip.x, y0 = clip.y, cw = clip.width, ch = clip.height;

    // Enlarging twofold or more gains nothing from averaging.
    if (rx <= 0.5 || ry <= 0.5) quality = 0;
    // 64-bit, because a position such as 20000 << 16 does not fit 32 bits.
    const int64_t stepX = ToFixed16(rx), stepY = ToFixed16(ry);
    const int64_t subX = ToFixed16(rx / 3), subY = ToFixed16(ry / 2);

    for (int64_t j = y0; j < y0 + ch; ++j) {
        uint32_t* row = pixels + j * width;
        const int64_t fy = stepY * j;
        for (int64_t i = x0; i < x0 + cw; ++i) {
            const int64_t fx = stepX * i;
            switch (quality) {
                case 0:
                    row[i] = PixelAt(source, fx >> 16, fy >> 16);
                    break;
                case 1:
                    row[i] = AreaAverage(source, fx, stepX, fy, stepY);
                    break;
                default:
                    row[i] = Supersample3x2(source, fx >> 16, fy >> 16, subX, subY);
                    break;
            }
        }
        // The callback's answer is not looked at, so a cancel request does not leave a
        // half-written image.
        ReportProgressRatio(progress, int32_t(j - y0), int32_t(ch));
    }
    return true;
}

bool CImage32::ResampleFrom(const CImage32& source, uint8_t quality, TProgressCallback progress) {
    return ResampleRectFrom(source, 0, 0, width, height, quality, progress);
}

bool CImage32::HalveFrom(const CImage32& source) {
    if (!pixels || !source.pixels) return false;
    // Clearing the low bit drops an odd last column or row, so that each block lies wholly inside
    // the source.
    const int32_t w2 = source.width & ~1, h2 = source.height & ~1;
    for (int32_t y = 0; y < h2; y += 2)
        for (int32_t x = 0; x < w2; x += 2)
            SetPixel(x / 2, y / 2,
                     AveragePixels2x2(source.pixels + int64_t(y) * source.width + x, source.width));
    return true;
}

bool CImage32::QuarterFrom(const CImage32& source) {
    if (!pixels || !source.pixels) return false;
    const int32_t w4 = source.width & ~3, h4 = source.height & ~3;
    const int32_t sw = source.width;
    for (int32_t y = 0; y < h4; y += 4)
        for (int32_t x = 0; x < w4; x += 4) {
            const uint32_t* p = source.pixels + int64_t(y) * sw + x;
            // The four means form a 2 x 2 image of their own with a row length of 2. Since they
            // are already rounded, the result can differ slightly from a direct mean of the
            // sixteen pixels.
            const uint32_t means[4] = {AveragePixels2x2(p, sw), AveragePixels2x2(p + 2, sw),
                                       AveragePixels2x2(p + 2 * int64_t(sw), sw),
                                       AveragePixels2x2(p + 2 * int64_t(sw) + 2, sw)};
            SetPixel(x / 4, y / 4, AveragePixels2x2(means, 2));
        }
    return true;
}

}  // namespace tavu
