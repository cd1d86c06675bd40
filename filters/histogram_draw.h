// Histogram pictures: one bar per column of the image, scaled so the largest bin (times the factor)
// reaches the top; the columns of bins below low or above high are shaded.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"

namespace tavu {

// White background, bars in the colour; every column of a non-empty histogram shows at least one
// pixel.
void DrawHistogram(const std::vector<uint32_t>& bins, CImage32* image, double factor, uint32_t colour, int32_t low,
                   int32_t high);
// Dark grey background, the three histograms added in red, green and blue, so overlapping bars mix
// toward white; scaled to the largest bin of the three.
void DrawHistogramRGB(const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                      const std::vector<uint32_t>& blue, CImage32* image, double factor, int32_t low, int32_t high);

}  // namespace tavu
