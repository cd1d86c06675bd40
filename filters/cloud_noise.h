// The cloud and sand patterns of the Filter menu: fractal value noise of six octaves over the
// target rectangle, each pixel the mix of the foreground (noise 255) and background (noise 0). The
// cloud halves each octave's amplitude, the sand keeps it. With a selection mask each pixel is
// painted with the mask value as coverage. The noise follows the seed, so a pattern can be made
// again; the menu command seeds it from the clock.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

void SetCloudSeed(uint32_t seed);
// False when the progress callback stopped the fill (the rows done stay).
bool CloudNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t fore, uint32_t back);
bool SandNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t fore, uint32_t back);
bool CloudNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t foreInk, uint8_t backInk);
bool SandNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t foreInk, uint8_t backInk);

}  // namespace tavu
