// Row kernels whose destination is a 32-bit row: each applies one operation record to a run of
// pixels of one row. They are the innermost loops of painting and compositing.
//
// Same-scale kernels take (record, source row, source x, destination row, destination x, count).
// Scaled kernels take (record, source row, destination row, destination x, count, start, step):
// destination pixel i takes the source pixel (start + i*step) >> 16, start and step in 16.16
// fixed point. Rows point at the first pixel (or first byte of a 1-bit row); the caller has
// clipped the span to both rows. A null row, a count of 0 or less, or a mode the kernel does not
// implement leave the destination unchanged. See image/blt_info.h for the modes.
#pragma once

#include <cstdint>

#include "image/blt_info.h"

namespace tavu {

// Modes 0 (store), 1 (BlendPixelNormal, alpha kept) and 3 (paint onto a destination that may be
// transparent).
void FillSpan32(const TFillInfo32& info, uint32_t* row, int x, int count);

// Anti-aliased span between two fractional positions of a row `width` pixels wide: the end pixels
// get their covered fraction of the opacity. The mode is not consulted.
void FillSpanAA32(const TFillInfo32& info, uint32_t* row, int width, double x0, double x1);

void BltSpan32(const TBltInfo32& info, const uint32_t* src, int sx, uint32_t* dst, int dx, int count);

// What BltSpan32 does for one record, chosen once from its mode, its opacity and the current
// levels: a caller that runs many spans with one record (the tile walks) calls the body straight
// for each. The body takes the first source and destination pixel of a span of count > 0.
using TBltSpan32Body = void (*)(const TBltInfo32& info, const uint32_t* src, uint32_t* dst, int count);
TBltSpan32Body ChooseBltSpan32(const TBltInfo32& info);

// True when BltSpan32 leaves a destination pixel as it is wherever the source pixel is 0 (all 32
// bits), at every opacity and level; walks over tile grids pass over absent source tiles then.
bool BltSpan32KeepsDestinationUnderZero(int mode);
void StretchBltSpan32(const TBltInfo32& info, const uint32_t* src, uint32_t* dst, int dx, int count,
                      int32_t start, int32_t step);

// 8-bit coverage painting the record's colour (a colour of 0 is taken as opaque black here).
void BltSpan8To32(const TBltInfo32& info, const uint8_t* src, int sx, uint32_t* dst, int dx, int count);
// As BltSpan8To32, but a colour of 0 stays transparent black.
void StretchBltSpan8To32(const TBltInfo32& info, const uint8_t* src, uint32_t* dst, int dx, int count,
                         int32_t start, int32_t step);

// Modes 12 and 25: coverage scaled by an 8-bit mask read at the same x as the source.
void BltMaskedSpan8To32(const TBltInfo32& info, const uint8_t* src, int sx, uint32_t* dst, int dx, int count,
                        const uint8_t* mask);

// 1-bit source: bit i of a row is bit (i & 7) of byte i >> 3.
void BltSpan1To32(const TBltInfo32& info, const uint8_t* src, int sx, uint32_t* dst, int dx, int count);
void StretchBltSpan1To32(const TBltInfo32& info, const uint8_t* src, uint32_t* dst, int dx, int count,
                         int32_t start, int32_t step);

// The kernels take vector paths (SSE2, and AVX2 where the processor has it) whose results are
// identical to the per-pixel rule; the level comes from GetSimdLevel (image/simd_level.h). These
// two are shorthands of that level for tests that only switch the vector paths off and on: false
// selects the scalar rule, true the best level the processor runs.
void SetRowKernelSimdForTesting(bool enabled);
bool RowKernelSimdEnabled();

}  // namespace tavu
