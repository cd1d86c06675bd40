// The HSV filter: the hue turned by an angle, saturation and value scaled by factors, in integer
// HSV (hue in tenths of a degree, saturation in thousandths, value 0 to 255).
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// The factors' thousandths are trunc(factor x 1000), so a factor made as position x 0.01 can come
// out one thousandth short (position 3 gives 29).
struct THsvShift {
    int32_t hueTenths = 0;
    int32_t saturationPermille = 1000;
    int32_t valuePermille = 1000;
};
THsvShift MakeHsvShift(double hueDegrees, double saturationFactor, double valueFactor);

// One pixel's colour (its alpha untouched).
uint32_t HsvShiftPixel(uint32_t colour, const THsvShift& shift);

void HsvTiles32(const TFilterTarget& target, CImageTile32* grid, double hueDegrees, double saturationFactor,
                double valueFactor);

}  // namespace tavu
