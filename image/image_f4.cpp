/*
 * Holds floating-point pixels, rescales them and turns them into opaque 32-bit colours. The
 * conversion takes two passes: GetStatistics finds the brightest channel mean, then each channel
 * goes through an exponential curve scaled by it. Pixels are stored without padding between rows,
 * which lets the statistics run over the block as one array.
 */
#include "image/image_f4.h"

#include <algorithm>
#include <cmath>

#include "image/blit_clip.h"
#include "image/image32.h"

namespace tavu {

CImageF4::CImageF4() { Resize(1, 1); }

CImageF4::~CImageF4() { FreeBlock(pixels); }

bool CImageF4::Resize(int32_t w, int32_t h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (pixels && w == width && h == height) return true;
    // The old block goes first, so two large blocks are not held at once; the old pixels are lost
    // even when the allocation fails. A null pointer is fine here on the first call.
    FreeBlock(pixels);
    pixels = static_cast<TPixelF4*>(AllocateBlock(w, h, sizeof(TPixelF4)));
    return pixels != nullptr;
}

bool CImageF4::ScaleRect(int32_t x, int32_t y, int32_t w, int32_t h, const CImageF4& source, int32_t sx, int32_t sy,
                         int32_t sw, int32_t sh) {
    if (!pixels || !source.pixels) return false;
    TScaledBltRect r;
    r.dstX = x;
    r.dstY = y;
    r.dstWidth = w;
    r.dstHeight = h;
    r.srcX = sx;
    r.srcY = sy;
    r.srcWidth = sw;
    r.srcHeight = sh;
    if (!ClipScaledBltRect(source.width, source.height, width, height, &r)) return false;
    // Source positions are fixed-point with 16 fraction bits. Shrinking 4 columns to 2 gives a
    // step of 131072 and reads columns 0 and 2; enlarging 4 to 8 gives 32768 and reads each column
    // twice.
    const int64_t stepX = int64_t(65536.0 * r.scaleX), stepY = int64_t(65536.0 * r.scaleY);
    int64_t fy = int64_t(65536.0 * r.srcY);
    const int64_t fx0 = int64_t(65536.0 * r.srcX);
    const int32_t left = int32_t(r.dstX), count = int32_t(r.dstWidth);
    const int32_t bottom = int32_t(r.dstY + r.dstHeight);
    for (int32_t row = int32_t(r.dstY); row < bottom; ++row, fy += stepY) {
        const TPixelF4* src = source.GetPixelPtr(0, int32_t(fy >> 16));
        TPixelF4* dst = GetPixelPtr(left, row);
        // A skipped row still advances fy, as the step sits in the loop header.
        if (!src || !dst) continue;
        int64_t fx = fx0;
        for (int32_t i = 0; i < count && left + i < width; ++i, fx += stepX) {
            const int64_t column = fx >> 16;
            if (column >= source.width) break;
            dst[i] = src[column];
        }
    }
    return true;
}

void CImageF4::GetStatistics(double* max, double* mean) const {
    double top = 0;
    long double sum = 0;
    const int64_t count = int64_t(width) * height;
    for (int64_t i = 0; pixels && i < count; ++i) {
        const TPixelF4& p = pixels[i];
        const double v = double((static_cast<long double>(p.red) + p.green + p.blue) * (1.0L / 3.0L));
        if (v > top) top = v;
        sum += v;
    }
    *max = top;
    *mean = count > 0 ? double(sum / count) : 0.0;
}

namespace {

uint32_t MapChannel(float c, double scale, double exposure) {
    // Must come before the division: in a black picture scale is 0, and 0 / 0 is not a number.
    if (c == 0) return 0;
    const double b = (1.0 - std::exp((-double(c) / scale) * exposure)) * 255.0;
    // A value that is no number (from an overflowing file) maps to black, never to an undefined byte.
    if (!(b > 0)) return 0;
    return b >= 255.0 ? 255u : uint32_t(b);
}

}  // namespace

void CImageF4::ToImage32(CImage32& target, double exposure, TProgressCallback progress) const {
    double max = 0, mean = 0;
    GetStatistics(&max, &mean);
    double e = exposure;
    // MapChannel divides by max, so together the factor is exposure / sqrt(max). With max 4 and
    // exposure 1, e is 2, and a channel of 4 gives 255 * (1 - exp(-2)) = 220.49, stored as 220.
    if (max != 0) e = exposure * std::sqrt(max);
    const int32_t w = std::min(width, target.width), h = std::min(height, target.height);
    for (int32_t y = 0; y < h; ++y) {
        ReportProgressRatio(progress, y, h);
        const TPixelF4* src = GetPixelPtr(0, y);
        uint32_t* dst = target.GetPixelPtr(0, y);
        for (int32_t x = 0; x < w; ++x) {
            const TPixelF4& p = src[x];
            dst[x] = 0xFF000000u | MapChannel(p.red, max, e) << 16 | MapChannel(p.green, max, e) << 8 |
                     MapChannel(p.blue, max, e);
        }
    }
}

}  // namespace tavu
