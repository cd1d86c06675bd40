#include "filters/histogram_draw.h"

#include <algorithm>

namespace tavu {

namespace {

uint32_t Bin(const std::vector<uint32_t>& bins, int32_t i) {
    return i >= 0 && size_t(i) < bins.size() ? bins[size_t(i)] : 0;
}

uint32_t Largest(const std::vector<uint32_t>& bins) {
    return bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
}

// The bin a column shows: 256 bins over the width.
int32_t ColumnBin(int32_t x, int32_t width) {
    return int32_t(int64_t(x) * 256 / std::max(1, width));
}

// Bar height in pixels of a bin's count.
int32_t BarHeight(uint32_t count, double top, int32_t height) {
    if (top <= 0 || count == 0) return 0;
    const double h = double(count) / top * height;
    return std::clamp(int32_t(h + 0.5), count > 0 ? 1 : 0, height);
}

void Bars(const std::vector<uint32_t>& bins, CImage32* image, double top, uint32_t colour, uint8_t opacity) {
    for (int32_t x = 0; x < image->width; ++x) {
        const int32_t h = BarHeight(Bin(bins, ColumnBin(x, image->width)), top, image->height);
        if (h > 0) image->BlendVLine(x, image->height - h, image->height - 1, colour, opacity);
    }
}

void ShadeOutside(CImage32* image, int32_t low, int32_t high) {
    for (int32_t x = 0; x < image->width; ++x) {
        const int32_t bin = ColumnBin(x, image->width);
        if (bin < low || bin > high) image->BlendVLine(x, 0, image->height - 1, 0xFF000000u, 64);
    }
}

}  // namespace

void DrawHistogram(const std::vector<uint32_t>& bins, CImage32* image, double factor, uint32_t colour, int32_t low,
                   int32_t high) {
    if (!image || image->width <= 0 || image->height <= 0) return;
    image->Fill(0xFFFFFFFFu);
    Bars(bins, image, double(Largest(bins)) * factor, colour, 255);
    ShadeOutside(image, low, high);
}

void DrawHistogramRGB(const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                      const std::vector<uint32_t>& blue, CImage32* image, double factor, int32_t low, int32_t high) {
    if (!image || image->width <= 0 || image->height <= 0) return;
    image->Fill(0xFF404040u);
    const double top = double(std::max({Largest(red), Largest(green), Largest(blue)})) * factor;
    Bars(red, image, top, 0xFFFF0000u, 128);
    Bars(green, image, top, 0xFF00FF00u, 128);
    Bars(blue, image, top, 0xFF0000FFu, 128);
    ShadeOutside(image, low, high);
}

}  // namespace tavu
