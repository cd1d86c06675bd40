// Noise: random offsets added to the colour channels of 32-bit pixels (per channel, or one for all
// three), to 8-bit values, and random flips of 1-bit pixels, inside the target's rectangle. Every
// call starts the program's generator from one program-wide seed, so a sample drawn in a dialog
// and the apply that follows draw the same numbers. Amount f (at least 1) gives offsets from -f/2
// to f - 1 - f/2; at 1 bit a pixel flips with probability min(f, 128) / 256. With a mask, the noisy
// value is mixed with the source by the mask's value (at 1 bit written where the mask is 128 or more).
#pragma once

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

void SetNoiseSeed(int32_t seed);

// Kernels: source and destination are different grids of one size. Always true.
bool NoiseKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                   double amount, int32_t kind);
bool NoiseKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination, double amount);
bool NoiseKernel1(const TFilterTarget& target, const CImageTile1& source, CImageTile1* destination, double amount);

// In place: each pixel from its own value before the call, so no copy of the image is made; kind 0
// colour noise, 1 grey noise. Always true.
bool NoiseTiles32(const TFilterTarget& target, CImageTile32* image, double amount, int32_t kind);
bool NoiseTiles8(const TFilterTarget& target, CImageTile8* image, double amount);
bool NoiseTiles1(const TFilterTarget& target, CImageTile1* image, double amount);

}  // namespace tavu
