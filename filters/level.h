// Level correction: each channel value is taken through an input range, a gamma and an output
// range. The level dialog, the layers' histograms and the scripts' level function use it.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

struct TLevelParams {
    int32_t inputLow = 0;
    // Carried for the dialog's middle thumb; the table does not use it.
    int32_t inputMiddle = 128;
    int32_t inputHigh = 255;
    int32_t outputLow = 0;
    int32_t outputHigh = 255;
    double gamma = 1.0;
    TLevelParams() {}
};

// entry i = outLow + (outHigh - outLow) x ((clamp(i, inLow, inHigh) - inLow) / (inHigh - inLow))^(1 / gamma),
// truncated. Output low above output high inverts. Callers outside the dialog (scripts) may pass
// anything: equal input bounds give a step at the bound, a gamma at or below 0 (or not a number)
// counts as the smallest gamma 0.01, and outputs are kept within 0 to 255.
void BuildLevelLut(uint8_t* table, const TLevelParams& params);

void LevelTiles32(const TFilterTarget& target, CImageTile32* grid, const TLevelParams& red,
                  const TLevelParams& green, const TLevelParams& blue);
void LevelTiles8(const TFilterTarget& target, CImageTile8* grid, const TLevelParams& params);

}  // namespace tavu
