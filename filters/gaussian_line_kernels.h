// The inner loops of the Gaussian blur of tile grids: the weighted sums of lanes along a line and
// the division of the sums into pixels. Each has the plain rule and an AVX2 path that gives the
// same numbers; GetSimdLevel chooses.
#pragma once

#include <cstdint>

namespace tavu {

// acc[i] = sum over d in -radius..radius of w[|d|] x lanes[i + (radius + d) x stride], for i in
// 0 .. n - 1: lanes holds `radius` rows of `stride` lanes before the first centre. The sums must
// fit 31 bits.
void ConvolveLanes32(const uint16_t* lanes, int32_t n, int32_t stride, const int32_t* w, int32_t radius,
                     int32_t* acc);

// 32-bit pixels from sums of the lanes (a, a r, a g, a b), four per pixel: alpha = S0 / weight,
// colour = Sc / S0 (integer quotients), 0 where S0 is 0. The weight of pixel k is weights[k x
// weightStep]. Sums below 2^31.
void LaneSumsToPixels32(const int32_t* acc, const int32_t* weights, int32_t weightStep, int32_t count,
                        uint32_t* out);
// 8-bit pixels: S / weight.
void LaneSumsToPixels8(const int32_t* acc, const int32_t* weights, int32_t weightStep, int32_t count, uint8_t* out);

}  // namespace tavu
