#include "image/blit_clip.h"
#include "image/fixed16.h"
#include "image/image32.h"
#include "image/row_kernel32.h"
#include "image/safe_math.h"

namespace tavu {

bool CImage32::StretchBltRect(const TBltInfo32& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                              const CImage32& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    if (!pixels || !source.pixels) return false;
    TScaledBltRect r;
    r.srcX = sx;
    r.srcY = sy;
    r.srcWidth = sw;
    r.srcHeight = sh;
    r.dstX = dx;
    r.dstY = dy;
    r.dstWidth = dw;
    r.dstHeight = dh;
    if (!ClipScaledBltRect(source.width, source.height, width, height, &r)) return false;

    // With the filter flag every sample moves on by 1/128 pixel, both the row choice and the
    // first column; without it the first pixel samples exactly at the source corner.
    const int64_t offset = info.filter ? kFixedOne / 2 / 64 : 0;
    const int64_t stepX = ToFixed16(r.scaleX);
    const int64_t stepY = ToFixed16(r.scaleY);
    int64_t sy16 = ToFixed16(r.srcY);
    const int64_t sx16 = ToFixed16(r.srcX) + offset;

    const int32_t colStart = TruncToInt32(r.dstX);
    int32_t count = TruncToInt32(r.dstWidth);
    // The clip keeps both ends inside in exact arithmetic; these bounds only make sure that the
    // truncations and the filter offset never let the kernel step outside either row.
    if (int64_t(colStart) + count > width) count = int32_t(width - int64_t(colStart));
    if (stepX > 0) {
        const int64_t lastAllowed = (int64_t(source.width) << 16) - 1;
        if (sx16 > lastAllowed) return true;
        const int64_t fit = (lastAllowed - sx16) / stepX + 1;
        if (fit < count) count = int32_t(fit);
    }
    if (colStart < 0 || count <= 0) return true;

    const int32_t rowEnd = TruncToInt32(r.dstY + r.dstHeight);
    for (int32_t i = TruncToInt32(r.dstY); i < rowEnd; ++i, sy16 += stepY) {
        const int64_t srcRow = (sy16 + offset) / kFixedOne;
        if (srcRow < 0 || srcRow >= source.height || uint32_t(i) >= uint32_t(height)) continue;
        const uint32_t* s = source.pixels + srcRow * source.width;
        uint32_t* d = pixels + int64_t(i) * width;
        StretchBltSpan32(info, s, d, colStart, count, int32_t(sx16), int32_t(stepX));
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
