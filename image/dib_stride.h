// Row layout of device-independent bitmaps: rows are padded to whole 32-bit words.
#pragma once

#include <cstdint>

namespace tavu {

// bytes: bytes per row for a row of `bits` bits, rounded up to a multiple of 4.
// padBits: bits from the row's end up to the next multiple of 32 (0 when it ends on one).
void CalcDibStride(int32_t bits, int32_t* bytes, int32_t* padBits);

}  // namespace tavu
