/*
 * Draws histograms by mapping each image column to a bin, scaling that bin's count against the
 * largest one and filling the column from the bottom up. Shading of the columns outside the range
 * comes last, so it tints bars and background alike.
 */
#include "filters/histogram_draw.h"

#include <algorithm>

#include "image/plot_pixel.h"

namespace tavu {

namespace {

// Bins outside the vector count as 0, so one shorter than 256 is accepted.
uint32_t Bin(const std::vector<uint32_t>& bins, int32_t i) {
    return i >= 0 && size_t(i) < bins.size() ? bins[size_t(i)] : 0;
}

uint32_t Largest(const std::vector<uint32_t>& bins) {
    return bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
}

// The bin a column shows: trunc(x / width x 256).
int32_t ColumnBin(int32_t x, int32_t width) { return int32_t(double(x) / width * 256); }

// trunc(factor x (count / largest x height)).
int32_t BarHeight(uint32_t count, double largest, double factor, int32_t height) {
    // 50 of at most 100 at factor 1 and height 70 gives 35.
    return int32_t(factor * (count / largest * height));
}

// Both bounds are inside the range; low above high shades every column.
void ShadeOutside(CImage32* image, int32_t low, int32_t high) {
    for (int32_t x = 0; x < image->width; ++x) {
        // In an image 512 wide, columns 100 and 101 both show bin 50.
        const int32_t bin = ColumnBin(x, image->width);
        if (bin < low || bin > high) image->BlendVLine(x, 0, image->height - 1, 0xFFA0A0A0u, 64);
    }
}

}  // namespace

void DrawHistogram(const std::vector<uint32_t>& bins, CImage32* image, double factor, uint32_t colour, int32_t low,
                   int32_t high) {
    if (!image || image->width <= 0 || image->height <= 0) return;
    const int32_t W = image->width, H = image->height;
    const double m = Largest(bins);
    image->Fill(0xFFFFFFFFu);
    // With no counts there is nothing to scale by, and BarHeight would divide by 0.
    if (m != 0) {
        for (int32_t x = 0; x < W; ++x) {
            const int32_t h = BarHeight(Bin(bins, ColumnBin(x, W)), m, factor, H);
            // Both end rows are drawn, so h = 35 colours 36 pixels and an empty bin still shows
            // one.
            image->BlendVLine(x, H - 1, H - h - 1, colour, 255);
        }
    }
    ShadeOutside(image, low, high);
}

void DrawHistogramRGB(const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                      const std::vector<uint32_t>& blue, CImage32* image, double factor, int32_t low, int32_t high) {
    if (!image || image->width <= 0 || image->height <= 0) return;
    const int32_t W = image->width, H = image->height;
    const double m = std::max({Largest(red), Largest(green), Largest(blue)});
    image->Fill(0xFF404040u);
    if (m != 0) {
        const std::vector<uint32_t>* channels[3] = {&red, &green, &blue};
        const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        for (int32_t x = 0; x < W; ++x) {
            const int32_t b = ColumnBin(x, W);
            for (int c = 0; c < 3; ++c) {
                // A factor above 1 can ask for more than the image height. Unlike the single
                // histogram, this draws exactly h pixels, so an empty bin shows none.
                const int32_t h = std::min(H, BarHeight(Bin(*channels[c], b), m, factor, H));
                for (int32_t y = H - 1; y > H - 1 - h; --y) PlotPixelAdd32(image, x, y, colours[c], 162);
            }
        }
    }
    ShadeOutside(image, low, high);
}

}  // namespace tavu
