#include "filters/noise.h"

#include <algorithm>
#include <cmath>

#include "image/progress.h"
#include "image/random.h"

namespace tavu {

namespace {

int32_t g_noiseSeed = 0;

// trunc(amount), at least 1; beyond the generator's range every draw is its own offset already.
int32_t NoiseAmount(double amount) {
    if (!std::isfinite(amount) || amount < 1) return 1;
    return int32_t(std::min(amount, 1048576.0));
}

// Visits the rectangle clipped to the source row by row, reporting after each row.
template <class TGrid, class TPixel>
void WalkNoise(const TFilterTarget& target, const TGrid& source, TPixel pixel) {
    const NRECT& r = target.rect;
    const int64_t x0 = std::max<int64_t>(r.x, 0), x1 = std::min<int64_t>(int64_t(r.x) + r.width, source.width);
    const int64_t y0 = std::max<int64_t>(r.y, 0), y1 = std::min<int64_t>(int64_t(r.y) + r.height, source.height);
    SeedRandom(uint32_t(g_noiseSeed));
    for (int64_t y = y0; y < y1; ++y) {
        for (int64_t x = x0; x < x1; ++x) pixel(int32_t(x), int32_t(y));
        if (r.height > 0) ReportProgressPercent(target.progress, double(y - r.y) / r.height * 100);
    }
}

uint8_t NoiseMaskAt(const TFilterTarget& t, int32_t x, int32_t y) {
    return t.mask ? t.mask->GetPixel(x + t.offsetX, y + t.offsetY) : 255;
}

uint32_t Mix(uint32_t noisy, uint32_t base, uint32_t m) { return (m * noisy + (255 - m) * base) / 255; }

uint32_t Clamp8(int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, 255)); }

}  // namespace

void SetNoiseSeed(int32_t seed) { g_noiseSeed = seed; }

bool NoiseKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                   double amount, int32_t kind) {
    const int32_t f = NoiseAmount(amount), t = f / 2;
    WalkNoise(target, source, [&](int32_t x, int32_t y) {
        const uint32_t c = source.GetPixel(x, y);
        if (!(c >> 24)) {
            destination->SetPixel(x, y, c);
            return;
        }
        int64_t d[3];
        if (kind == 0) {
            for (int64_t& v : d) v = DrawRandom() % f - t;
        } else {
            d[0] = d[1] = d[2] = DrawRandom() % f - t;
        }
        uint32_t noisy = (c & 0xFF000000u) | Clamp8(int64_t((c >> 16) & 255) + d[0]) << 16 |
                         Clamp8(int64_t((c >> 8) & 255) + d[1]) << 8 | Clamp8(int64_t(c & 255) + d[2]);
        const uint32_t m = NoiseMaskAt(target, x, y);
        if (m != 255) {
            uint32_t mixed = 0;
            for (int shift = 0; shift < 32; shift += 8)
                mixed |= Mix((noisy >> shift) & 255, (c >> shift) & 255, m) << shift;
            noisy = mixed;
        }
        destination->SetPixel(x, y, noisy);
    });
    return true;
}

bool NoiseKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination, double amount) {
    const int32_t f = NoiseAmount(amount), t = f / 2;
    WalkNoise(target, source, [&](int32_t x, int32_t y) {
        const uint32_t v = source.GetPixel(x, y);
        uint32_t noisy = Clamp8(int64_t(v) + DrawRandom() % f - t);
        const uint32_t m = NoiseMaskAt(target, x, y);
        if (m != 255) noisy = Mix(noisy, v, m);
        destination->SetPixel(x, y, uint8_t(noisy));
    });
    return true;
}

bool NoiseKernel1(const TFilterTarget& target, const CImageTile1& source, CImageTile1* destination, double amount) {
    const int32_t f = std::min(NoiseAmount(amount), 128);
    WalkNoise(target, source, [&](int32_t x, int32_t y) {
        const uint8_t v = source.GetPixel(x, y);
        const uint8_t noisy = (DrawRandom() & 0xFF) < f ? uint8_t(!v) : v;
        if (NoiseMaskAt(target, x, y) >= 128) destination->SetPixel(x, y, noisy);
    });
    return true;
}

bool NoiseTiles32(const TFilterTarget& target, CImageTile32* image, double amount, int32_t kind) {
    CImageTile32 copy;
    if (!copy.Copy(*image)) return false;
    return NoiseKernel32(target, copy, image, amount, kind);
}

bool NoiseTiles8(const TFilterTarget& target, CImageTile8* image, double amount) {
    CImageTile8 copy;
    if (!copy.Copy(*image)) return false;
    return NoiseKernel8(target, copy, image, amount);
}

bool NoiseTiles1(const TFilterTarget& target, CImageTile1* image, double amount) {
    CImageTile1 copy;
    if (!copy.Copy(*image)) return false;
    return NoiseKernel1(target, copy, image, amount);
}

}  // namespace tavu
