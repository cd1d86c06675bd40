#include "image/bit_span.h"

#include <algorithm>

namespace tavu {

namespace {

// Applies the raster operation to the bits of the 16-bit window d selected by mask.
inline bool ApplyBitOp(uint32_t* d, uint32_t bits, uint32_t mask, int rop) {
    switch (rop) {
        case kBitOpCopy:
            *d = (*d & ~mask) | (bits & mask);
            return true;
        case kBitOpAnd:
            *d &= bits | ~mask;
            return true;
        case kBitOpOr:
            *d |= bits & mask;
            return true;
        case kBitOpAndNot:
            *d &= ~(bits & mask);
            return true;
        case kBitOpXor:
            *d ^= bits & mask;
            return true;
        default:
            return false;
    }
}

// Writes `bits` (already at dstBit) under the mask of `count` bits from dstBit, into one byte or
// spilling into the next.
inline void CombineAt(uint8_t* dst, int dstBit, int count, uint32_t bits, int rop) {
    const uint32_t mask = ((1u << count) - 1) << dstBit;
    const bool spill = dstBit + count > 8;
    uint32_t d = dst[0] | (spill ? uint32_t(dst[1]) << 8 : 0u);
    if (!ApplyBitOp(&d, bits, mask, rop)) return;
    dst[0] = uint8_t(d);
    if (spill) dst[1] = uint8_t(d >> 8);
}

}  // namespace

void ReverseBitOrder(uint8_t& b) {
    uint32_t v = b;
    v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
    v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
    v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
    b = uint8_t(v);
}

void BitOpByte(const uint8_t* src, int srcBit, int count, uint8_t* dst, int dstBit, int rop) {
    if (count < 1 || srcBit < 0 || srcBit > 7 || dstBit < 0 || dstBit > 7) return;
    count = std::min({count, 8, 8 - srcBit});
    CombineAt(dst, dstBit, count, (uint32_t(src[0]) >> srcBit) << dstBit, rop);
}

void FillBitOpByte(uint8_t* p, int bit, int count, bool value, int rop) {
    if (count < 1 || bit < 0 || bit > 7) return;
    count = std::min(count, 8);
    CombineAt(p, bit, count, value ? 0xFFFFu : 0u, rop);
}

void CopyBitSpan(const uint8_t* src, int sx, int count, uint8_t* dst, int dx, int rop) {
    if (!src || !dst || count <= 0) return;
    // One source byte per step: the rest of the first byte, then whole bytes, then the tail.
    int64_t s = sx, d = dx;
    int64_t left = count;
    while (left > 0) {
        const int sb = int(s & 7);
        const int n = int(std::min<int64_t>(8 - sb, left));
        BitOpByte(src + (s >> 3), sb, n, dst + (d >> 3), int(d & 7), rop);
        s += n;
        d += n;
        left -= n;
    }
}

void FillBitSpan(uint8_t* row, int x, int count, bool value, int rop) {
    if (!row || count <= 0) return;
    int64_t d = x;
    int64_t left = count;
    while (left > 0) {
        const int db = int(d & 7);
        const int n = int(std::min<int64_t>(8 - db, left));
        FillBitOpByte(row + (d >> 3), db, n, value, rop);
        d += n;
        left -= n;
    }
}

}  // namespace tavu
