// Histogram pictures: one bar per column of the image, scaled to the largest bin.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"

namespace tavu {

// White background, bars in the colour scaled so the largest bin times the factor reaches the top;
// columns below low or above high are shaded. Bins are spread over the image's width.
void DrawHistogram(const std::vector<uint32_t>& bins, CImage32* image, double factor, uint32_t colour, int32_t low,
                   int32_t high);
// The three histograms overlaid on dark grey in red, green and blue, scaled to the largest bin of
// the three times the factor.
void DrawHistogramRGB(const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                      const std::vector<uint32_t>& blue, CImage32* image, double factor, int32_t low, int32_t high);

}  // namespace tavu
