// Bit-level operations on 1-bit rows (bit x in bit x & 7 of byte x >> 3, least significant bit
// first): single bits, bit-order reversal for formats that store the most significant bit first,
// and spans of bits combined under a raster operation. The span operations do not clip: the
// caller keeps the span inside the row.
#pragma once

#include <cstdint>

namespace tavu {

// Raster operations on bits (d the destination bit, s the source bit or fill value). Any other
// code leaves the destination unchanged.
enum : int {
    kBitOpCopy = 0,    // s
    kBitOpAnd = 1,     // d AND s
    kBitOpOr = 2,      // d OR s
    kBitOpAndNot = 3,  // d AND NOT s
    kBitOpXor = 4,     // d XOR s
};

inline bool GetBitAt(const uint8_t* row, int64_t x) {
    return (row[x >> 3] >> (x & 7)) & 1;
}

inline void SetBitAt(uint8_t* row, int x, bool value) {
    const uint8_t bit = uint8_t(1u << (x & 7));
    row[x >> 3] = uint8_t((row[x >> 3] & ~bit) | (value ? bit : 0));
}

// Reverses the order of the eight bits in place (bit 0 becomes bit 7).
void ReverseBitOrder(uint8_t& b);

// Combines up to eight bits taken from one source byte, starting at srcBit, into the destination
// at dstBit, spilling into the next destination byte when dstBit + count exceeds 8. A count below
// 1 does nothing; above 8 it is taken as 8, and cut to 8 - srcBit so it stays in the source byte.
void BitOpByte(const uint8_t* src, int srcBit, int count, uint8_t* dst, int dstBit, int rop);

// Destination bit (dx + i) = rop(itself, source bit (sx + i)) for i in 0..count-1.
void CopyBitSpan(const uint8_t* src, int sx, int count, uint8_t* dst, int dx, int rop);

// As BitOpByte and CopyBitSpan with a constant source: all ones when value is true, else zeros.
void FillBitOpByte(uint8_t* p, int bit, int count, bool value, int rop);
void FillBitSpan(uint8_t* row, int x, int count, bool value, int rop);

}  // namespace tavu
