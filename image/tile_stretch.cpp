#include "image/tile_stretch.h"

#include <climits>
#include <cmath>

#include "image/blend_table.h"
#include "image/blit_clip.h"
#include "image/fixed16.h"
#include "image/row_kernel32.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// One scaled blit; `kernel` is the scaled row kernel of the source depth, called with the row
// buffer already advanced to the first whole unit before the first sample.
template <class TGrid, class TKernel>
bool BltTilesScaledRows(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                        TGrid* source, double sx, double sy, double sw, double sh, TKernel kernel) {
    NRECT& update = GetBltUpdateRect();
    update.Clear();
    if (!target || !target->pixels || !source || !source->tiles) return false;
    for (double v : {dx, dy, dw, dh, sx, sy, sw, sh})
        if (!std::isfinite(v)) return false;

    TScaledBltRect r;
    r.srcX = sx;
    r.srcY = sy;
    r.srcWidth = sw;
    r.srcHeight = sh;
    r.dstX = dx;
    r.dstY = dy;
    r.dstWidth = dw;
    r.dstHeight = dh;
    if (!ClipScaledBltRect(int32_t(source->width), int32_t(source->height), target->width, target->height,
                           &r))
        return false;

    // The filter flag moves every sample on by 1/128 pixel, both the row choice and the columns.
    const int64_t bias = info.filter ? kFixedOne / 128 : 0;
    const int64_t xStep = ToFixed16(r.scaleX);
    const int64_t yStep = ToFixed16(r.scaleY);
    int64_t yPos = ToFixed16(r.srcY);
    const int64_t xPos = ToFixed16(r.srcX) + bias;

    const int32_t colStart = TruncToInt32(r.dstX);
    int64_t count = TruncToInt32(r.dstWidth);
    // The clip keeps both ends inside in exact arithmetic; these bounds make sure that the
    // truncations and the filter shift never let the kernel step outside either row.
    if (int64_t(colStart) + count > target->width) count = int64_t(target->width) - colStart;
    const int64_t lastAllowed = (int64_t(source->width) << 16) - 1;
    if (xPos > lastAllowed) return true;
    if (xStep > 0) {
        const int64_t fit = (lastAllowed - xPos) / xStep + 1;
        if (fit < count) count = fit;
    }
    if (colStart < 0 || count <= 0) return true;

    // The kernels take 32-bit positions: the row is handed over from the first sampled unit on,
    // so only the distance into it must fit (a 1-bit row starts at a whole byte).
    const int64_t firstPixel = xPos >> 16;
    const int64_t lastPixel = (xPos + (count - 1) * xStep) >> 16;
    const int64_t base = TGrid::kIs1 ? firstPixel & ~int64_t(7) : firstPixel;
    const int32_t start = int32_t(xPos - (base << 16));
    const int32_t step = int32_t(xStep > INT32_MAX ? INT32_MAX : xStep);
    const int32_t spanX = int32_t(firstPixel);
    const int32_t spanLen = int32_t(lastPixel - firstPixel + 1);
    const size_t unitOffset = TGrid::kIs1 ? size_t(base >> 3) : size_t(base);

    const bool skipEmpty = BlendModeSkipsEmptySource(info.mode);
    const int32_t updateRight = TruncToInt32(r.dstX + r.dstWidth + 1);
    typename TGrid::RowUnit* buffer = source->GetRowBuffer();
    const int32_t rowEnd = TruncToInt32(r.dstY + r.dstHeight);
    for (int32_t y = TruncToInt32(r.dstY); y < rowEnd; ++y, yPos += yStep) {
        const int64_t srcRow = (yPos + bias) / kFixedOne;
        if (srcRow < 0 || srcRow >= int64_t(source->height) || uint32_t(y) >= uint32_t(target->height))
            continue;
        if (skipEmpty && !source->HasTilesInRowSpan(spanX, int32_t(srcRow), spanLen)) continue;
        source->ReadRowSpan(buffer, spanX, int32_t(srcRow), spanLen);
        kernel(info, buffer + unitOffset, target->pixels + int64_t(y) * target->width, colStart, int(count),
               start, step);
        update.UnionPoint(colStart, y);
        update.UnionPoint(updateRight, y);
    }
    return true;
}

}  // namespace

bool BltTilesScaled32(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                      CImageTile32* source, double sx, double sy, double sw, double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, StretchBltSpan32);
}

bool BltTilesScaled8(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                     CImageTile8* source, double sx, double sy, double sw, double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, StretchBltSpan8To32);
}

bool BltTilesScaled1(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                     CImageTile1* source, double sx, double sy, double sw, double sh) {
    return BltTilesScaledRows(info, target, dx, dy, dw, dh, source, sx, sy, sw, sh, StretchBltSpan1To32);
}

}  // namespace tavu
