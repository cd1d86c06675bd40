// Nearest samples along a 32-bit row, the copy (mode 0) of the scaled row kernel: destination
// pixel i takes source pixel (start + i * step) >> 16. The results are those of StretchBltSpan32
// in mode 0; where the step is at most one pixel, eight samples come from one run of source
// pixels, which AVX2 loads at once and spreads with a permute, up to two pixels from two such
// runs, and longer steps gather eight at once.
#pragma once

#include <cstdint>

namespace tavu {

// `units` pixels may be read from src (the samples lie below it; wider loads stay below it too).
void NearestSpan32(const uint32_t* src, int32_t units, uint32_t* dst, int32_t count, int32_t start,
                   int32_t step);
// The same for an 8-bit row (coverage sampled before it is painted): steps up to about two pixels
// pick eight samples out of sixteen bytes at once.
void NearestSpan8(const uint8_t* src, int32_t units, uint8_t* dst, int32_t count, int32_t start, int32_t step);

}  // namespace tavu
