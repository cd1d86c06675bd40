// Row kernels whose destination is an 8-bit row (grey layers, selections, coverage buffers).
// Arguments follow the 32-bit kernels (image/row_kernel32.h): same-scale kernels take (record,
// source row, source x, destination row, destination x, count), the scaled one (record, source
// row, destination row, destination x, count, start, step) with 16.16 start and step. A null row,
// a count of 0 or less, or a mode the kernel does not implement changes nothing.
#pragma once

#include <cstdint>

#include "image/blt_info.h"

namespace tavu {

// Mode 0 stores the value; 1, 2 and 3 blend it by the opacity; 7 blends it only where the
// destination is below it (raise only).
void FillSpan8(const TFillInfo8& info, uint8_t* row, int x, int count);

// Anti-aliased span between two fractional positions of a row `width` bytes wide: the value at
// the record's opacity, the end bytes at their covered fraction. The mode is not consulted.
void FillSpanAA8(const TFillInfo8& info, uint8_t* row, int width, double x0, double x1);

// Modes 0 copy, 1 AND, 2 OR, 4 blend, 5 blend except keyValue, 6 add (saturating), 7 subtract,
// 9 add (wrapping), 11 lower where the source is low, 15 paint paintValue by coverage.
void BltSpan8(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);

// Modes 0 copy, 4 blend, 6 add; 8 leaves the row unchanged.
void StretchBltSpan8(const TBltInfo8& info, const uint8_t* src, uint8_t* dst, int dx, int count,
                     int32_t start, int32_t step);

// Modes 0, 4 and 25 blend by the opacity scaled by the mask (read at the source x); 15 paints
// paintValue by coverage and mask.
void BltMaskedSpan8(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                    const uint8_t* mask);

// Mode 0: 255 where the source bit is set, 0 where it is clear.
void BltSpan1To8(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);

// Darkness of a 32-bit source as coverage. Modes 0 and 19 store alpha * (255 - luminance) / 255;
// 12 and 25 blend 255 - luminance in by the source alpha; 20 copies the alpha. Only the mode of
// the record is read.
void BltSpan32To8(const TBltInfo8& info, const uint32_t* src, int sx, uint8_t* dst, int dx, int count);

}  // namespace tavu
