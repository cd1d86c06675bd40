// The cloud and sand patterns of the Filter menu: fractal value noise over the target rectangle,
// each pixel the mix of colour 1 (noise 255) and colour 2 (noise 0), opaque at 32 bits. The noise
// is the sum of octaves of random bytes on square grids, bilinearly stretched over the rectangle's
// power-of-two size: the cloud's octaves lose half their strength each time (six at most), the
// sand's all keep the same and reach finer grids (eight at most). With a selection mask every pixel
// of the rectangle is drawn at its mask value as opacity. The noise follows the seed, drawn from
// the program's random generator, so a pattern can be made again; the menu command seeds it from
// the clock.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

void SetCloudSeed(int32_t seed);
// False, with nothing drawn, when the octave images do not fit in memory (sand over very wide
// areas); the caller reports "Not enough memory".
bool CloudNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t colour1, uint32_t colour2);
bool SandNoise(const TFilterTarget& target, CImageTile32* grid, uint32_t colour1, uint32_t colour2);
bool CloudNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t value1, uint8_t value2);
bool SandNoise8(const TFilterTarget& target, CImageTile8* grid, uint8_t value1, uint8_t value2);

// The octaves a rectangle of that size gets: their grid sizes (first to last) and amplitudes.
struct TNoiseOctaves {
    int32_t count = 0;
    int32_t cells[8] = {};
    int32_t amplitude[8] = {};
    int64_t size = 1;  // S, the power of two the octaves stretch over
};
TNoiseOctaves NoiseOctaves(int32_t width, int32_t height, bool sand);
// What the octave images of a rectangle of that size hold while the pattern is drawn.
int64_t NoiseOctavesBytes(int32_t width, int32_t height, bool sand);

}  // namespace tavu
