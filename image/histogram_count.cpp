#include "image/histogram_count.h"

#include <emmintrin.h>

#include <cstring>

namespace tavu {

namespace {

// Counters are kept in several sets, alternate pixels into alternate sets, and added up at the end:
// in a flat area every pixel adds to the same counter, and with one set each increment would wait
// for the one before it. A group of equal pixels, common in drawn pages, adds its count at once.
constexpr int kSets = 4;

// True when the eight pixels at p are all equal.
inline bool SameEight(const uint32_t* p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
    const __m128i first = _mm_shuffle_epi32(a, 0);
    return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(a, first), _mm_cmpeq_epi32(b, first))) == 0xFFFF;
}

// True when the sixteen values at p are all equal.
inline bool SameSixteen(const uint8_t* p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(char(p[0])))) == 0xFFFF;
}

}  // namespace

void HistogramRGBCombined(uint32_t* bins, const CImage32& image) {
    const int64_t n = int64_t(image.width) * image.height;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = image.pixels[i];
        if (!(c >> 24)) continue;
        ++bins[(c >> 16) & 255];
        ++bins[(c >> 8) & 255];
        ++bins[c & 255];
    }
}

void HistogramRGB(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32& image) {
    const int64_t n = int64_t(image.width) * image.height;
    const uint32_t* p = image.pixels;
    uint32_t counts[kSets][3][256];
    std::memset(counts, 0, sizeof counts);
    // Without alpha a pixel adds 0, so that no branch depends on the pixels' colours.
    auto add = [&counts](int s, uint32_t c, uint32_t times) {
        const uint32_t k = (c >> 24) != 0 ? times : 0;
        counts[s][0][(c >> 16) & 255] += k;
        counts[s][1][(c >> 8) & 255] += k;
        counts[s][2][c & 255] += k;
    };
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        if (SameEight(p + i)) {
            add(0, p[i], 8);
            continue;
        }
        for (int s = 0; s < 8; ++s) add(s & (kSets - 1), p[i + s], 1);
    }
    for (; i < n; ++i) add(0, p[i], 1);
    for (int v = 0; v < 256; ++v) {
        for (int s = 0; s < kSets; ++s) {
            red[v] += counts[s][0][v];
            green[v] += counts[s][1][v];
            blue[v] += counts[s][2][v];
        }
    }
}

void Histogram8(uint32_t* bins, const CImage8& image) {
    uint32_t counts[kSets][256];
    std::memset(counts, 0, sizeof counts);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels + image.RowOffset(y);
        int32_t x = 0;
        for (; x + 16 <= image.width; x += 16) {
            if (SameSixteen(row + x)) {
                counts[0][row[x]] += 16;
                continue;
            }
            for (int s = 0; s < 16; ++s) ++counts[s & (kSets - 1)][row[x + s]];
        }
        for (; x < image.width; ++x) ++counts[0][row[x]];
    }
    for (int v = 0; v < 256; ++v)
        for (int s = 0; s < kSets; ++s) bins[v] += counts[s][v];
}

}  // namespace tavu
