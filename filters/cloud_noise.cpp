/*
 * Draws two-colour noise in two stages. Generate seeds the random generator and BuildOctaves fills
 * one square image of random bytes per octave; each pixel is then the sum of the octaves' bilinear
 * samples at its place. Fill32 and Fill8 supply the callback that turns that sum into a colour or
 * a byte and writes it. The images are all built before the first write, so a false result leaves
 * the grid as it was.
 */
#include "filters/cloud_noise.h"

#include <algorithm>
#include <vector>

#include "image/image8.h"
#include "image/plot_tile_pixel.h"
#include "image/progress.h"
#include "image/random.h"
#include "image/rotated_image8.h"

namespace tavu {

namespace {

// Shared by cloud and sand and kept between calls: drawing again without SetCloudSeed repeats the
// pattern for the same size.
int32_t g_seed = 0;

// Beyond this the octave images are not even tried: sand over areas wider than some 16000 pixels
// would need gigabytes of them.
constexpr int64_t kOctaveBudget = int64_t(512) << 20;

struct TOctave {
    CImage8 image;
    int64_t step = 0;
};

// The bytes of the octave images.
int64_t OctavePixels(const TNoiseOctaves& o) {
    int64_t bytes = 0;
    for (int32_t i = 0; i < o.count; ++i) bytes += int64_t(o.cells[i]) * o.cells[i];
    return bytes;
}

// Builds the octave images; false when they do not fit.
bool BuildOctaves(const TFilterTarget& t, bool sand, std::vector<TOctave>* octaves) {
    const TNoiseOctaves o = NoiseOctaves(t.rect.width, t.rect.height, sand);
    // Sand with a longer side of up to 32768 ends in a 16384 x 16384 grid, about 358 million bytes
    // in all, and passes; the next size up ends in 32768 x 32768, 1 GiB, and is refused.
    if (OctavePixels(o) > kOctaveBudget) return false;
    octaves->resize(size_t(o.count));
    for (int32_t i = 0; i < o.count; ++i) {
        const int32_t n = o.cells[i], a = o.amplitude[i];
        TOctave& oct = (*octaves)[size_t(i)];
        // Stretches the n - 1 gaps between grid entries over the size, 65536 to a gap: n = 2 and
        // size 128 give 512, so x = 127 samples at 65024, just before the second entry.
        oct.step = (int64_t(n) * 65536 - 65536) / o.size;
        if (!oct.image.Resize(n, n)) return false;
        // With a = 255, a remainder of 0 to 254 gives 255 down to 1. The order of these draws
        // fixes the pattern for a seed.
        for (int64_t k = 0; k < int64_t(n) * n; ++k)
            oct.image.pixels[k] = uint8_t(128 + a / 2 - DrawRandom() % a);
        ReportProgressStep(t.progress, i, o.count);
    }
    return true;
}

template <class TPlot>
bool Generate(const TFilterTarget& t, bool sand, TPlot plot) {
    SeedRandom(uint32_t(g_seed));
    std::vector<TOctave> octaves;
    if (!BuildOctaves(t, sand, &octaves)) return false;
    const NRECT& r = t.rect;
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            int32_t v = 128;
            // Octaves add as deviations from 128, which can total 246 over the cloud's six, hence
            // the clamp below.
            for (const TOctave& o : octaves)
                v += SampleBilinear8(o.image, int64_t(x - r.x) * o.step, int64_t(y - r.y) * o.step) - 128;
            v = std::clamp(v, 0, 255);
            if (!t.mask) {
                // -1 tells the callback there is no mask, so it overwrites the pixel instead of
                // blending.
                plot(x, y, uint32_t(v), -1);
            } else {
                const int64_t mx = int64_t(x) + t.offsetX, my = int64_t(y) + t.offsetY;
                const bool inside = mx >= INT32_MIN && mx <= INT32_MAX && my >= INT32_MIN && my <= INT32_MAX;
                // Unselected pixels are not touched at all: a zero-opacity write would still leave
                // colour under a transparent pixel.
                const uint8_t m = inside ? t.mask->GetPixel(int32_t(mx), int32_t(my)) : 0;
                if (m) plot(x, y, uint32_t(v), m);
            }
        }
        ReportProgressPercent(t.progress, double(y - r.y) / r.height * 100);
    }
    return true;
}

uint32_t Mix32(uint32_t c1, uint32_t c2, uint32_t v) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((c1 >> shift) & 255) * v + ((c2 >> shift) & 255) * (255 - v)) / 255) << shift;
    return out;
}

bool Fill32(const TFilterTarget& t, CImageTile32* grid, uint32_t c1, uint32_t c2, bool sand) {
    return Generate(t, sand, [&](int32_t x, int32_t y, uint32_t v, int32_t m) {
        const uint32_t c = Mix32(c1, c2, v);
        if (m < 0) grid->SetPixel(x, y, c);
        else PlotTilePixelOnTransparent32(grid, x, y, c, uint8_t(m));
    });
}

bool Fill8(const TFilterTarget& t, CImageTile8* grid, uint8_t v1, uint8_t v2, bool sand) {
    return Generate(t, sand, [&](int32_t x, int32_t y, uint32_t v, int32_t m) {
        const uint8_t value = uint8_t((v1 * v + v2 * (255 - v)) / 255);
        if (m < 0) grid->SetPixel(x, y, value);
        else PlotTilePixelNormal8(grid, x, y, value, uint8_t(m));
    });
}

}  // namespace

TNoiseOctaves NoiseOctaves(int32_t width, int32_t height, bool sand) {
    TNoiseOctaves o;
    const int64_t side = std::max<int64_t>({width, height, 1});
    int32_t log2 = 0;
    while (o.size < side) {
        o.size <<= 1;
        ++log2;
    }
    o.count = std::min(1 + log2, sand ? 8 : 6);
    // Sizes up to 512 start at 2 cells a side; above that the first grid grows with the size, 1024
    // starting at 4.
    const int64_t base = o.size >= 512 ? 512 : o.size >= 256 ? 256 : 128;
    int64_t n = 2 * std::max<int64_t>(1, o.size / base);
    // Sand shares the range among its octaves: eight get 2 x 31 = 62 each, a swing of about 31
    // either way.
    int32_t a = sand ? 2 * (255 / o.count) : 255;
    for (int32_t i = 0; i < o.count; ++i) {
        o.cells[i] = int32_t(std::min<int64_t>(n, INT32_MAX / 2));
        o.amplitude[i] = a;
        n *= 2;
        if (!sand) a /= 2;
    }
    return o;
}

// The budget is not applied here: sizes that BuildOctaves refuses get their figure too.
int64_t NoiseOctavesBytes(int32_t width, int32_t height, bool sand) {
    const TNoiseOctaves o = NoiseOctaves(width, height, sand);
    return OctavePixels(o) + o.count * int64_t(sizeof(TOctave));
}

void SetCloudSeed(int32_t seed) { g_seed = seed; }

bool CloudNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t colour1, uint32_t colour2) {
    return Fill32(target, grid, colour1, colour2, false);
}

bool SandNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t colour1, uint32_t colour2) {
    return Fill32(target, grid, colour1, colour2, true);
}

bool CloudNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t value1, uint8_t value2) {
    return Fill8(target, grid, value1, value2, false);
}

bool SandNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t value1, uint8_t value2) {
    return Fill8(target, grid, value1, value2, true);
}

}  // namespace tavu
