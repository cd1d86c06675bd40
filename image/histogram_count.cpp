#include "image/histogram_count.h"

namespace tavu {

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
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = image.pixels[i];
        if (!(c >> 24)) continue;
        ++red[(c >> 16) & 255];
        ++green[(c >> 8) & 255];
        ++blue[c & 255];
    }
}

void Histogram8(uint32_t* bins, const CImage8& image) {
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels + image.RowOffset(y);
        for (int32_t x = 0; x < image.width; ++x) ++bins[row[x]];
    }
}

}  // namespace tavu
