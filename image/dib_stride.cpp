/*
 * Works out a bitmap row's padding bits and its padded byte length.
 */
#include "image/dib_stride.h"

namespace tavu {

void CalcDibStride(int32_t bits, int32_t* bytes, int32_t* padBits) {
    *padBits = bits % 32 == 0 ? 0 : 32 - bits % 32;
    // Widened so that adding 7 cannot overflow; 33 bits give 5 bytes, then 8.
    int64_t rowBytes = (int64_t(bits) + 7) / 8;
    *bytes = int32_t((rowBytes + 3) / 4 * 4);
}

}  // namespace tavu
