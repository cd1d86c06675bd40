// Row kernels whose destination is a 1-bit row (halftoned layers and masks). x is a bit index;
// bit x of a row is bit x & 7 of byte x >> 3. A null row or a count of 0 or less changes nothing,
// as does a mode the kernel does not implement (see image/blt_info.h).
#pragma once

#include <cstdint>

#include "image/blt_info.h"

namespace tavu {

// Mode 0 and 3 store the value's lowest bit, 4 ANDs, 5 ORs and 6 XORs it.
void FillSpan1(const TFillInfo8& info, uint8_t* row, int x, int count);

// Sets trunc(hi - lo + 1) bits from trunc(lo) (lo, hi the ordered ends) to the value's lowest bit,
// whatever the mode. No clipping: the caller keeps the span inside the row.
void FillSpanBetween1(const TFillInfo8& info, uint8_t* row, double x0, double x1);

// Modes 0 copy, 1 AND, 2 OR, 3 XOR, 7 clear where the source is set.
void BltSpan1(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);

// 8-bit source thresholded at 128: mode 0 stores (v >= 128), 2 sets where v >= 128, 7 clears where
// v >= 128, 11 clears where v < 128.
void BltSpan8To1(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);

// Modes 2 (set) and 7 (clear) where the source and the mask (read at the source x) are both >= 128.
void BltMaskedSpan8To1(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                       const uint8_t* mask);

}  // namespace tavu
