// The global bit tables of 1-bit rows (bit x of a row is bit x & 7 of byte x >> 3, least
// significant bit first): single bits, masks and set-bit counts.
#pragma once

#include <cstdint>

namespace tavu {

struct TBitTables {
    int32_t bit[8];             // 1 << i
    int32_t lowMask[8];         // (1 << i) - 1: 0, 1, 3, ..., 127
    int32_t highMask[8];        // 0xFF << i within a byte: 255, 254, ..., 128
    int32_t lowMaskThrough[8];  // (2 << i) - 1: 1, 3, ..., 255
    int32_t bitCount8[256];     // set bits of each byte value
    int32_t bitCount4[16];      // set bits of each 4-bit value
    int32_t bitCount2[4];       // set bits of each 2-bit value: 0, 1, 1, 2
};

// Built before the program runs (constant data) and only read afterwards.
const TBitTables& GetBitTables();

}  // namespace tavu
