// Row kernels of rotated drawing: one destination row filled from a source traced back along a
// straight line of 16.16 positions (u, v) stepping by (du, dv) per pixel. Positions are 64-bit so
// that rows far off the source never wrap back into it. Pixels whose source lies outside keep
// their value.
#pragma once

#include <cstdint>

namespace tavu {

struct TRotatedRow {
    const uint32_t* src = nullptr;  // source pixels, rows of `srcWidth` words
    int32_t srcWidth = 0;
    int32_t srcHeight = 0;
    int64_t u = 0, v = 0;    // position of the first destination pixel
    int64_t du = 0, dv = 0;  // step per destination pixel
};

// Nearest: the source pixel (u >> 16, v >> 16), all four bytes.
void DrawRotatedRowNearest(const TRotatedRow& row, uint32_t* dst, int32_t count);

// Bilinear: where the 2 x 2 block at (u >> 16, v >> 16) lies wholly inside the source, four equal
// words are copied as they are; otherwise each colour channel becomes the mean weighted by the
// 8-bit fractions, (sum of weight x channel + 510) >> 8 with weights summing to 255, and the
// destination keeps its alpha.
void DrawRotatedRowBilinear(const TRotatedRow& row, uint32_t* dst, int32_t count);

// Both kernels take vector paths (the level of GetSimdLevel, image/simd_level.h) whose results are
// identical to the rules above.

}  // namespace tavu
