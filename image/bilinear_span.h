// Bilinear samples along one row of a transform. Along a row of an axis-aligned transform (scaling
// without rotation) every sample reads the same two source rows with the same vertical fraction,
// so those are fixed once per row and the pixel loop only steps along x; a turned row steps in
// both axes. The results are exactly those of
// CImage32::SampleBilinear, which stays the rule: the vector paths handle whole groups of pixels
// and the caller finishes the rest (and everything at the scalar level) with the rule itself.
#pragma once

#include <cstdint>

namespace tavu {

struct TBilinearSpan {
    const uint32_t* top = nullptr;     // source row y0
    const uint32_t* bottom = nullptr;  // source row y0 + 1
    int32_t width = 0;                 // pixels in each source row
    uint32_t fy = 0;                   // vertical fraction, 0 to 255
    int32_t u = 0;                     // 16.16 position of the first sample
    int32_t du = 0;                    // step per destination pixel
    // The upper of the two rows the next destination row reads, when they differ from these; their
    // cache lines are asked for while this row is sampled. Null when there is nothing to ask for.
    const uint32_t* nextTop = nullptr;
};

// Writes the leading samples of a run of `count` whose 2 x 2 blocks all lie inside both rows
// (0 <= x0 and x0 + 1 < width for every sample position) and answers how many it wrote: whole
// groups of 4 (SSE2) or 8 (AVX2), none at the scalar level.
int32_t BilinearSpan(const TBilinearSpan& span, uint32_t* dst, int32_t count);

// A row of a turned transform: the samples step in both axes, each reading its own pair of rows.
struct TTurnedSpan {
    const uint32_t* src = nullptr;  // source pixels, rows of `width`
    int32_t width = 0;
    int32_t u = 0, v = 0;           // 16.16 position of the first sample
    int32_t du = 0, dv = 0;         // step per destination pixel
};

// As BilinearSpan, for a run whose 2 x 2 blocks all lie inside the source (0 <= x0, x0 + 1 < width,
// 0 <= y0, y0 + 1 < height for every sample); whole groups of 8 at the AVX2 level, none below it.
int32_t BilinearTurnedSpan(const TTurnedSpan& span, uint32_t* dst, int32_t count);

// A turned row over a grid of tiles 128 pixels square: the pixel (x, y) is
// tiles[(y >> 7) * across + (x >> 7)][(y & 127) * 128 + (x & 127)], and an absent tile is given as
// `zeros`, a tile of zeros (its samples come out 0 without being worked).
struct TTileTurnedSpan {
    const uint32_t* const* tiles = nullptr;
    int32_t across = 0;
    const uint32_t* zeros = nullptr;
    int32_t u = 0, v = 0;    // 16.16 position of the first sample
    int32_t du = 0, dv = 0;  // step per destination pixel
};

// Every one of `count` samples of a run whose 2 x 2 blocks all lie inside the grid's image (as
// BilinearTurnedSpan asks; blocks may straddle tiles) at the AVX2 level, where it answers count and
// ORs every sample into *any; nothing below it, where it answers 0.
int32_t BilinearTileTurnedSpan(const TTileTurnedSpan& span, uint32_t* dst, int32_t count, uint32_t* any);

}  // namespace tavu
