#include "filters/noise.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/parallel_bands.h"
#include "image/progress.h"
#include "image/random.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

int32_t g_noiseSeed = 0;

// trunc(amount), at least 1; beyond the generator's range every draw is its own offset already.
int32_t NoiseAmount(double amount) {
    if (!std::isfinite(amount) || amount < 1) return 1;
    return int32_t(std::min(amount, 1048576.0));
}

// Offsets draw % f - f / 2 without a division: a draw has 15 bits, and for those the product with
// floor(2^32 / f) + 1, shifted down by 32, is the quotient.
class COffsets {
public:
    explicit COffsets(int32_t f) : f_(uint32_t(f)), t_(f / 2), magic_((uint64_t(1) << 32) / uint32_t(f) + 1) {}
    int32_t Next(uint32_t* state) const {
        const uint32_t v = uint32_t(DrawRandomFrom(state));
        const uint32_t q = uint32_t((v * magic_) >> 32);
        return int32_t(v - q * f_) - t_;
    }

private:
    uint32_t f_;
    int32_t t_;
    uint64_t magic_;
};

uint8_t NoiseMaskAt(const TFilterTarget& t, int32_t x, int32_t y) {
    return t.mask ? t.mask->GetPixel(x + t.offsetX, y + t.offsetY) : 255;
}

uint32_t Mix(uint32_t noisy, uint32_t base, uint32_t m) { return (m * noisy + (255 - m) * base) / 255; }

uint32_t Clamp8(int32_t v) { return uint32_t(std::clamp(v, 0, 255)); }

// The rectangle clipped to the source, as rows y0 .. y1 - 1 and columns x0 .. x1 - 1.
struct TNoiseArea {
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

template <class TGrid>
TNoiseArea AreaOf(const TFilterTarget& target, const TGrid& source) {
    const NRECT& r = target.rect;
    TNoiseArea a;
    a.x0 = int32_t(std::max<int64_t>(r.x, 0));
    a.x1 = int32_t(std::min<int64_t>(int64_t(r.x) + r.width, source.width));
    a.y0 = int32_t(std::max<int64_t>(r.y, 0));
    a.y1 = int32_t(std::min<int64_t>(int64_t(r.y) + r.height, source.height));
    return a;
}

// The rows are drawn in order from the seed, pixel after pixel, as one pass would; the pass is cut
// into bands of whole tile rows (so no two threads touch one tile), each band starting from the
// state the draws of the bands above it leave. draws(y) gives the draws of row y, row(y, state)
// filters it; afterwards the generator stands where one pass would have left it.
template <class TDraws, class TRow>
void WalkNoise(const TFilterTarget& target, const TNoiseArea& a, const TDraws& draws, const TRow& row) {
    SeedRandom(uint32_t(g_noiseSeed));
    if (a.x1 <= a.x0 || a.y1 <= a.y0) return;
    const int32_t firstBand = a.y0 / kTileSide, bands = (a.y1 - 1) / kTileSide - firstBand + 1;
    const auto bandRows = [&](int32_t b, int32_t* from, int32_t* to) {
        *from = std::max(a.y0, (firstBand + b) * kTileSide);
        *to = std::min(a.y1, (firstBand + b + 1) * kTileSide);
    };
    std::vector<uint64_t> counted(size_t(bands) + 1, 0);
    ParallelItems(bands, [&](int32_t b) {
        int32_t from, to;
        bandRows(b, &from, &to);
        uint64_t n = 0;
        for (int32_t y = from; y < to; ++y) n += draws(y);
        counted[size_t(b) + 1] = n;
    });
    std::vector<uint32_t> starts(size_t(bands) + 1);
    starts[0] = GetRandomState();
    for (int32_t b = 0; b < bands; ++b) starts[size_t(b) + 1] = SkipRandom(starts[size_t(b)], counted[size_t(b) + 1]);
    const NRECT& r = target.rect;
    ParallelItemsReporting(
        bands,
        [&](int32_t b) {
            int32_t from, to;
            bandRows(b, &from, &to);
            uint32_t state = starts[size_t(b)];
            for (int32_t y = from; y < to; ++y) row(y, &state);
        },
        [&](int32_t done) {
            int32_t from, to;
            bandRows(std::min(done, bands) - 1, &from, &to);
            if (r.height > 0) ReportProgressPercent(target.progress, double(to - 1 - r.y) / r.height * 100);
        });
    SetRandomState(starts[size_t(bands)]);
}

// Stores the run of values at (x, y): into the destination's tile, which is made for a value that
// is not 0 (as storing pixel by pixel would).
template <class TGrid>
void StoreRun(TGrid* destination, int32_t x, int32_t y, const typename TGrid::Value* values, int32_t n) {
    using TValue = typename TGrid::Value;
    auto* tile = destination->GetTile(x / kTileSide, y / kTileSide);
    if (!tile) {
        bool any = false;
        for (int32_t i = 0; !any && i < n; ++i) any = values[i] != 0;
        if (!any || !(tile = destination->GetOrCreateTile(x / kTileSide, y / kTileSide))) return;
    }
    std::memcpy(TGrid::TileRow(tile, y) + (x & (kTileSide - 1)), values, size_t(n) * sizeof(TValue));
}

// Row y from x0 to x1 of a grid a tile at a time: make(x, n, from, out) fills out with the n new
// values from the source's values (null for an absent tile), which are stored in the destination.
template <class TGrid, class TMake>
void NoiseRow(const TGrid& source, TGrid* destination, int32_t y, const TNoiseArea& a, const TMake& make) {
    typename TGrid::Value out[kTileSide];
    for (int32_t x = a.x0; x < a.x1;) {
        const int32_t n = std::min(a.x1, (x | (kTileSide - 1)) + 1) - x;
        const auto* tile = source.GetTile(x / kTileSide, y / kTileSide);
        make(x, n, tile ? TGrid::TileRow(tile, y) + (x & (kTileSide - 1)) : nullptr, out);
        if (uint32_t(y) < destination->height && uint32_t(x) < destination->width)
            StoreRun(destination, x, y, out, std::min<int32_t>(n, int32_t(destination->width) - x));
        x += n;
    }
}

}  // namespace

void SetNoiseSeed(int32_t seed) { g_noiseSeed = seed; }

bool NoiseKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                   double amount, int32_t kind) {
    const COffsets offsets(NoiseAmount(amount));
    const TNoiseArea a = AreaOf(target, source);
    // Transparent pixels draw nothing.
    const uint64_t perPixel = kind == 0 ? 3 : 1;
    const auto draws = [&](int32_t y) {
        uint64_t n = 0;
        for (int32_t x = a.x0; x < a.x1;) {
            const int32_t run = std::min(a.x1, (x | (kTileSide - 1)) + 1) - x;
            if (const CImage32* tile = source.GetTile(x / kTileSide, y / kTileSide)) {
                const uint32_t* p = CImageTile32::TileRow(tile, y) + (x & (kTileSide - 1));
                for (int32_t i = 0; i < run; ++i) n += (p[i] >> 24) != 0;
            }
            x += run;
        }
        return n * perPixel;
    };
    WalkNoise(target, a, draws, [&](int32_t y, uint32_t* state) {
        NoiseRow(source, destination, y, a, [&](int32_t x, int32_t n, const uint32_t* from, uint32_t* out) {
            for (int32_t i = 0; i < n; ++i) {
                const uint32_t c = from ? from[i] : 0;
                if (!(c >> 24)) {
                    out[i] = c;
                    continue;
                }
                int32_t d[3];
                if (kind == 0) {
                    for (int32_t& v : d) v = offsets.Next(state);
                } else {
                    d[0] = d[1] = d[2] = offsets.Next(state);
                }
                uint32_t noisy = (c & 0xFF000000u) | Clamp8(int32_t((c >> 16) & 255) + d[0]) << 16 |
                                 Clamp8(int32_t((c >> 8) & 255) + d[1]) << 8 | Clamp8(int32_t(c & 255) + d[2]);
                const uint32_t m = NoiseMaskAt(target, x + i, y);
                if (m != 255) {
                    uint32_t mixed = 0;
                    for (int shift = 0; shift < 32; shift += 8)
                        mixed |= Mix((noisy >> shift) & 255, (c >> shift) & 255, m) << shift;
                    noisy = mixed;
                }
                out[i] = noisy;
            }
        });
    });
    return true;
}

bool NoiseKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination, double amount) {
    const COffsets offsets(NoiseAmount(amount));
    const TNoiseArea a = AreaOf(target, source);
    WalkNoise(target, a, [&](int32_t) { return uint64_t(a.x1 - a.x0); },
              [&](int32_t y, uint32_t* state) {
                  NoiseRow(source, destination, y, a,
                           [&](int32_t x, int32_t n, const uint8_t* from, uint8_t* out) {
                               for (int32_t i = 0; i < n; ++i) {
                                   const uint32_t v = from ? from[i] : 0;
                                   uint32_t noisy = Clamp8(int32_t(v) + offsets.Next(state));
                                   const uint32_t m = NoiseMaskAt(target, x + i, y);
                                   if (m != 255) noisy = Mix(noisy, v, m);
                                   out[i] = uint8_t(noisy);
                               }
                           });
              });
    return true;
}

bool NoiseKernel1(const TFilterTarget& target, const CImageTile1& source, CImageTile1* destination, double amount) {
    const int32_t f = std::min(NoiseAmount(amount), 128);
    const TNoiseArea a = AreaOf(target, source);
    WalkNoise(target, a, [&](int32_t) { return uint64_t(a.x1 - a.x0); },
              [&](int32_t y, uint32_t* state) {
                  for (int32_t x = a.x0; x < a.x1; ++x) {
                      const uint8_t v = source.GetPixel(x, y);
                      const uint8_t noisy = (DrawRandomFrom(state) & 0xFF) < f ? uint8_t(!v) : v;
                      if (NoiseMaskAt(target, x, y) >= 128) destination->SetPixel(x, y, noisy);
                  }
              });
    return true;
}

// A pixel's noise depends on that pixel alone, read before it is written (and the 32-bit draws on
// the alpha, which noise keeps), so the kernels work on the image as their own source.
bool NoiseTiles32(const TFilterTarget& target, CImageTile32* image, double amount, int32_t kind) {
    return NoiseKernel32(target, *image, image, amount, kind);
}

bool NoiseTiles8(const TFilterTarget& target, CImageTile8* image, double amount) {
    return NoiseKernel8(target, *image, image, amount);
}

bool NoiseTiles1(const TFilterTarget& target, CImageTile1* image, double amount) {
    return NoiseKernel1(target, *image, image, amount);
}

}  // namespace tavu
