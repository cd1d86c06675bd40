// Channel histograms of plain images: 256 counters each, index = channel value. The routines only
// add; the caller clears. The layers' histograms, the level dialog and the object window count
// with these.
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

// For every pixel with alpha, one count in the bin of its red, of its green and of its blue value.
void HistogramRGBCombined(uint32_t* bins, const CImage32& image);
// For every pixel with alpha, one count in each channel's own histogram.
void HistogramRGB(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32& image);
// One count per pixel, value 0 included.
void Histogram8(uint32_t* bins, const CImage8& image);

}  // namespace tavu
