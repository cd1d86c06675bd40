// Posterise: each channel reduced to n evenly spaced levels (n from 2 to 256), the top level 255.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// With the level width s1 = 255 / n and the step s2 = 255 / (n - 1), each a double: the level
// q = trunc(i / s1), the quotient in extended precision, and the value trunc(q x s2) as a double,
// the top level (q of n - 1 or more) white, so 255 stays 255 and exactly n values come out. n below
// 2 counts as 2, above 256 as 256.
void BuildPosterLut(uint8_t* table, int32_t levels);
// One table for red, green and blue.
void PosterTiles32(const TFilterTarget& target, CImageTile32* grid, int32_t levels);
void PosterTiles8(const TFilterTarget& target, CImageTile8* grid, int32_t levels);

}  // namespace tavu
