// Means of 2 x 2 blocks, the building step of reduced images (mipmaps, halving, thumbnails).
#pragma once

#include <cstdint>

namespace tavu {

// Alpha-weighted mean of p[0], p[1], p[stride], p[stride + 1] (stride in pixels): each colour
// channel is sum(c_i * A_i) / sum(A_i), the alpha a quarter of the alpha sum; four transparent
// pixels give 0. Transparent pixels therefore lend no colour to the mean.
uint32_t AveragePixels2x2Alpha(const uint32_t* p, int stride);

// Plain mean of each colour channel of the block; alpha 255.
uint32_t AveragePixels2x2(const uint32_t* p, int stride);

// Plain mean of p[0], p[1], p[stride], p[stride + 1] (stride in bytes).
uint8_t AverageValues2x2(const uint8_t* p, int stride);

}  // namespace tavu
