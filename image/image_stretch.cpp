/*
 * Stretches a rectangle of one 32-bit image onto another. A plan made once clips both rectangles
 * and gives fixed-point start positions and steps; each destination row then picks its source row
 * and passes the columns to the span kernel. The shorter calls fill in the whole source, default
 * settings or the whole destination.
 */
#include "image/blit_clip.h"
#include "image/fixed16.h"
#include "image/image32.h"
#include "image/row_kernel32.h"

namespace tavu {

bool CImage32::StretchBltRect(const TBltInfo32& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                              const CImage32& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    if (!pixels || !source.pixels) return false;
    TScaledBltSpan span;
    if (!PlanScaledBlt(
            source.width, source.height, width, height, info.filter,
            {double(sx), double(sy), double(sw), double(sh), double(dx), double(dy), double(dw), double(dh)},
            &span))
        return false;
    // A plan that succeeds but holds no columns is a success with nothing to draw.
    if (span.count <= 0) return true;

    // Local copies: the kernel is called out of this file, and the plan's address has escaped.
    const int32_t colStart = span.colStart, count = int32_t(span.count), rowEnd = span.rowEnd;
    const int32_t start = int32_t(span.xPos), step = int32_t(span.xStep);
    const int64_t yStep = span.yStep, bias = span.bias;
    int64_t sy16 = span.yPos;
    // The source position advances in the loop header, so a row skipped by continue still moves it
    // on.
    for (int32_t i = span.rowStart; i < rowEnd; ++i, sy16 += yStep) {
        // The bias is added only for the lookup and never builds up in sy16.
        const int64_t srcRow = (sy16 + bias) / kFixedOne;
        if (srcRow < 0 || srcRow >= source.height || uint32_t(i) >= uint32_t(height)) continue;
        const uint32_t* s = source.pixels + srcRow * source.width;
        uint32_t* d = pixels + int64_t(i) * width;
        StretchBltSpan32(info, s, d, colStart, count, start, step);
    }
    return true;
}

bool CImage32::StretchBltImage(const TBltInfo32& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                               const CImage32& source) {
    return StretchBltRect(info, dx, dy, dw, dh, source, 0, 0, source.width, source.height);
}

bool CImage32::StretchCopyTo(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const CImage32& source) {
    return StretchBltImage(TBltInfo32(), dx, dy, dw, dh, source);
}

bool CImage32::StretchCopy(const CImage32& source) {
    return StretchCopyTo(0, 0, width, height, source);
}

}  // namespace tavu
