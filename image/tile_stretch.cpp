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

    TScaledBltSpan span;
    if (!PlanScaledBlt(int32_t(source->width), int32_t(source->height), target->width, target->height,
                       info.filter, {sx, sy, sw, sh, dx, dy, dw, dh}, &span))
        return false;
    if (span.count <= 0) return true;
    // Local copies: the row loop below calls out of this file, and the plan's address has escaped.
    const TScaledBltRect& r = span.rect;
    const int64_t xPos = span.xPos, xStep = span.xStep, yStep = span.yStep, bias = span.bias;
    const int64_t count = span.count;
    const int32_t colStart = span.colStart, rowEnd = span.rowEnd;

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
    int64_t yPos = span.yPos;
    for (int32_t y = span.rowStart; y < rowEnd; ++y, yPos += yStep) {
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
