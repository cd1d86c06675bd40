/*
 * Writes spans of bits into 1-bit rows from a constant, another bit row or thresholded bytes. The
 * fill and bit-to-bit kernels translate the record's mode into a raster code and hand the whole
 * span to the bit span routines, while the byte sources are decided pixel by pixel through
 * SetBitAt. Nothing here clips, so the caller must keep each span inside its row.
 */
#include "image/row_kernel1.h"

#include <algorithm>
#include <cmath>

#include "image/bit_span.h"

namespace tavu {

void FillSpan1(const TFillInfo8& info, uint8_t* row, int x, int count) {
    if (!row || count <= 0) return;
    const bool value = (info.value & 1) != 0;
    // Fill modes are numbered apart from the blit modes below: AND is 4 here but 1 in BltSpan1, so
    // the two switches cannot share a table.
    switch (info.mode) {
        case 0:
        case 3:
            FillBitSpan(row, x, count, value, kBitOpCopy);
            return;
        case 4:
            FillBitSpan(row, x, count, value, kBitOpAnd);
            return;
        case 5:
            FillBitSpan(row, x, count, value, kBitOpOr);
            return;
        case 6:
            FillBitSpan(row, x, count, value, kBitOpXor);
            return;
        default:
            return;
    }
}

void FillSpanBetween1(const TFillInfo8& info, uint8_t* row, double x0, double x1) {
    if (!row) return;
    const double lo = std::min(x0, x1), hi = std::max(x0, x1);
    // Ends that are not numbers or do not fit a bit index would only give nonsense spans.
    if (!(lo >= -2147483648.0) || !(hi < 2147483647.0) || !(hi - lo + 1 < 2147483648.0)) return;
    // The length is truncated after the subtraction, not taken from the truncated ends: 0.9 to 3.1
    // gives int(3.2) = 3 bits from bit 0, leaving bit 3 alone.
    FillBitSpan(row, int(lo), int(hi - lo + 1), (info.value & 1) != 0, kBitOpCopy);
}

void BltSpan1(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0) return;
    int rop;
    switch (info.mode) {
        case 0:
            rop = kBitOpCopy;
            break;
        case 1:
            rop = kBitOpAnd;
            break;
        case 2:
            rop = kBitOpOr;
            break;
        case 3:
            rop = kBitOpXor;
            break;
        case 7:
            rop = kBitOpAndNot;
            break;
        default:
            return;
    }
    CopyBitSpan(src, sx, count, dst, dx, rop);
}

void BltSpan8To1(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count) {
    if (!src || !dst || count <= 0) return;
    const uint8_t* s = src + sx;
    const int mode = info.mode;
    // Other modes leave before the loop, so the switch inside needs no default.
    if (mode != 0 && mode != 2 && mode != 7 && mode != 11) return;
    for (int i = 0; i < count; ++i) {
        const bool high = s[i] >= 128;
        const int x = dx + i;
        switch (mode) {
            case 0:
                SetBitAt(dst, x, high);
                break;
            case 2:
                if (high) SetBitAt(dst, x, true);
                break;
            case 7:
                if (high) SetBitAt(dst, x, false);
                break;
            case 11:
                if (!high) SetBitAt(dst, x, false);
                break;
        }
    }
}

void BltMaskedSpan8To1(const TBltInfo8& info, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                       const uint8_t* mask) {
    if (!src || !dst || !mask || count <= 0) return;
    if (info.mode != 2 && info.mode != 7) return;
    const bool value = info.mode == 2;
    for (int i = 0; i < count; ++i) {
        // The mask is indexed from sx like the source, so it must reach sx + count bytes.
        if (src[sx + i] >= 128 && mask[sx + i] >= 128) SetBitAt(dst, dx + i, value);
    }
}

}  // namespace tavu
