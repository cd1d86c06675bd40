// The reduction step of the tiled mipmaps: one 128 x 128 source tile into a 64 x 64 block of the
// next level, pixel (x, y) of the block from the 2 x 2 block at (2x, 2y) of the tile. Only the
// first w x h results are written (w, h <= 64); dst points at the block's first pixel and
// dstStride counts pixels (bytes for 8 bits). Each answers whether any result was non-zero.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavu {

// The side of the block that a source tile reduces into: half a tile.
inline constexpr int32_t kHalfTile = 64;

// Alpha-weighted means (AveragePixels2x2Alpha). Groups of four (SSE2) or eight (AVX2) results take
// a vector path with the same integer results; the scalar level computes every one by the rule.
bool ReduceTile32(const uint32_t* tile, uint32_t* dst, ptrdiff_t dstStride, int w, int h);
// Truncated means (a + b + c + d) >> 2.
bool ReduceTile8(const uint8_t* tile, uint8_t* dst, ptrdiff_t dstStride, int w, int h);
// Coverage of 1-bit blocks (tile rows of 16 bytes): 64 per set pixel, four giving 255.
bool ReduceTile1(const uint8_t* tile, uint8_t* dst, ptrdiff_t dstStride, int w, int h);

// The same means for one row of results from two whole source rows (pixel x of a row at x), as a
// picture being read gives them: out[x] from pixels 2x and 2x + 1 of r0 and r1, for x < w.
bool ReduceRowPair32(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int w);
bool ReduceRowPair8(const uint8_t* r0, const uint8_t* r1, uint8_t* out, int w);

// The mean reduction of a 32-bit or 8-bit grid type (1-bit grids reduce by coverage instead).
template <class TGrid>
constexpr auto MeanReducer() {
    if constexpr (TGrid::kIs32)
        return ReduceTile32;
    else
        return ReduceTile8;
}

}  // namespace tavu
