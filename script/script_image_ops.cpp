/*
 * Carries out the larger image operations of scripts: banded blits, stretched blits, whole copies,
 * pixel operations and fitting one image into another. Thin public functions per tile type lead to
 * shared templates, which leave the pixel work to the tile and row kernels. The usual order is to
 * weigh the memory for new tiles first, then work through rows in pieces, each charged through
 * ContinueScriptWork. When that answers false the function simply returns, and what was already
 * drawn stays.
 */
#include "script/script_image_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/blit_clip.h"
#include "image/image32.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"
#include "image/tile_blit.h"
#include "support/lua_sandbox.h"

namespace tavu {

// Turns pixels into sandbox steps. The added 1 makes even an empty or tiny piece cost a step, so a
// script cannot loop over such calls for free; negative counts are taken as zero. False tells the
// caller to stop.
bool ContinueScriptWork(int64_t pixels) {
    return CLuaSandbox::ContinueHostWork(std::max<int64_t>(pixels, 0) / kScriptPixelsPerStep + 1);
}

TPolyFillParam ScriptFillOptions() {
    TPolyFillParam param;
    param.fractional = GetScriptBuffer().antialias;
    param.subRows = GetScriptBuffer().antialias;
    // The polygon fillers run their own loops, so they get the sandbox's callback in place of
    // calls to ContinueScriptWork.
    param.progress = CLuaSandbox::HostWorkProgress;
    return param;
}

namespace {

// blit(row, rows) for the bands of the rows of a blit of h rows from source row sy to destination
// row dy that land inside both grids: the rows that the blit's clipping would keep. Rows are
// independent (a grid is never both source and destination), so the bands give the pixels of one
// blit.
template <class TBlit>
void InBands(int32_t dy, int32_t dstHeight, int32_t sy, int32_t srcHeight, int32_t h, int64_t width,
             const TBlit& blit) {
    // With dy = -10, sy = 0, h = 100, a destination 50 high and a source 80 high, first is 10 and
    // end is 60, so source rows 10 to 59 land on rows 0 to 49. The 64-bit casts keep the negation
    // of the lowest int32 from overflowing. A negative h gives no bands.
    const int64_t first = std::max<int64_t>({0, -int64_t(dy), -int64_t(sy)});
    const int64_t end = std::min<int64_t>({h, int64_t(dstHeight) - dy, int64_t(srcHeight) - sy});
    for (int64_t row = first; row < end; row += kScriptBltBandRows) {
        const int64_t rows = std::min<int64_t>(kScriptBltBandRows, end - row);
        if (!ContinueScriptWork(rows * width)) return;
        blit(int32_t(row), int32_t(rows));
    }
}

// Used only for the charge. A width of 5000 on an 800 wide destination counts as 800 and a
// negative one as 0; clipping at the left or right edge is not taken off.
template <class TTiles>
int64_t BandWidth(const TTiles* dst, int32_t w) {
    return std::clamp<int64_t>(w, 0, dst->width);
}

// A default info keeps the script's current mode and opacity out of whole copies. The overloads
// let CopyImage pick the right blit by tile type.
bool BltCopy(CImageTile32* dst, CImageTile32* src) {
    BltScriptRect32(dst, TBltInfo32(), 0, 0, src, 0, 0, int32_t(src->width), int32_t(src->height));
    return true;
}
bool BltCopy(CImageTile8* dst, CImageTile8* src) {
    BltScriptRect8(dst, TBltInfo8(), 0, 0, src, 0, 0, int32_t(src->width), int32_t(src->height));
    return true;
}
bool BltCopy(CImageTile1* dst, CImageTile1* src) {
    BltScriptRect1(dst, TBltInfo8(), 0, 0, src, 0, 0, int32_t(src->width), int32_t(src->height));
    return true;
}

template <class TTiles>
void CopyImage(TTiles* dst, bool offscreen, TTiles* src) {
    // Without this, a layer copied onto itself would lose its pixels to DeleteTiles below.
    if (dst == src) return;
    if (offscreen) {
        // One copy of tiles within the offscreen budget and the memory the program can still have
        // (beyond either the image stays as it was, and the script sees its old size); its work is
        // charged after it.
        if (GetScriptBuffer().MayResize(*dst, int32_t(src->width), int32_t(src->height)) &&
            OffscreenMayGrow(TTiles::kBitsPerPixel, src->width, src->height, src->CountTiles()))
            dst->Copy(*src);
        // Charged even when the copy was refused. The answer is not needed, as no work is left to
        // stop.
        ContinueScriptWork(int64_t(src->width) * src->height);
        return;
    }
    // A destination that is not offscreen keeps its size. The test stands before DeleteTiles so
    // that a refusal here leaves the old pixels; it is noted for the run but not thrown.
    if (!ImageMayGrow(*dst, NRECT(0, 0, int32_t(src->width), int32_t(src->height)))) return;
    // Pixels beyond a smaller source end up empty: after copying 100 x 100 into 300 x 300, only
    // the top left 100 x 100 can hold anything.
    dst->DeleteTiles();
    BltCopy(dst, src);
}

inline void Blt(const TBltInfo32& info, const uint32_t* src, uint32_t* dst, int dx, int count) {
    BltSpan32(info, src, 0, dst, dx, count);
}
inline void Blt(const TBltInfo8& info, const uint8_t* src, uint8_t* dst, int dx, int count) {
    BltSpan8(info, src, 0, dst, dx, count);
}

// Works row by row: finds the source row for a destination row, gathers its nearest pixels into
// line, blends them over the destination's pixels and writes the result back. No averaging takes
// place.
template <class TTiles, class TInfo>
void StretchTiles(TTiles* dst, const TInfo& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh, TTiles* src,
                  int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    using Unit = typename TTiles::RowUnit;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    TScaledBltRect rect;
    rect.srcX = sx;
    rect.srcY = sy;
    rect.srcWidth = sw;
    rect.srcHeight = sh;
    rect.dstX = dx;
    rect.dstY = dy;
    rect.dstWidth = dw;
    rect.dstHeight = dh;
    TScaledBltSpan span;
    const int32_t srcW = int32_t(src->width), srcH = int32_t(src->height);
    if (!PlanScaledBlt(srcW, srcH, int32_t(dst->width), int32_t(dst->height), false, rect, &span) ||
        span.count <= 0)
        return;
    // Weighs only the clipped span, plus the three row buffers allocated below. If their sizes
    // change, this sum has to change with them.
    RequireImageRoom(*dst, NRECT(span.colStart, span.rowStart, int32_t(span.count), span.rowEnd - span.rowStart),
                     int64_t(src->tilesAcross + dst->tilesAcross) * TTiles::kTileSize * int64_t(sizeof(Unit)) +
                         span.count * int64_t(sizeof(Unit)));
    // In mode 0 empty source pixels replace the destination too, so rows without tiles must still
    // be written. In other modes such rows are skipped.
    const bool overEmpty = info.mode == 0;
    std::vector<Unit> sourceRow(size_t(src->tilesAcross) * TTiles::kTileSize);
    std::vector<Unit> targetRow(size_t(dst->tilesAcross) * TTiles::kTileSize);
    std::vector<Unit> line(size_t(span.count));
    for (int32_t y = span.rowStart; y < span.rowEnd; ++y) {
        if (!ContinueScriptWork(srcW + 2 * span.count)) return;
        const int64_t j = y - span.rowStart;
        // Positions are 16.16 fixed point. With a yStep of 32768 and yPos and bias at 0, j = 3
        // gives 98304 >> 16 = 1, so each source row serves two destination rows.
        const int64_t row = (span.yPos + j * span.yStep + span.bias) >> 16;
        if (row < 0 || row >= srcH || uint32_t(y) >= dst->height) continue;
        if (!overEmpty && !src->HasTilesInRowSpan(0, int32_t(row), srcW)) continue;
        src->ReadRowSpan(sourceRow.data(), 0, int32_t(row), srcW);
        for (int64_t i = 0; i < span.count; ++i) {
            // Columns are clamped where rows are skipped: in a source 100 wide, a position that
            // comes out at 100 reads column 99.
            const int64_t x = std::clamp<int64_t>((span.xPos + i * span.xStep) >> 16, 0, srcW - 1);
            line[size_t(i)] = sourceRow[size_t(x)];
        }
        if (!dst->ReadRowSpan(targetRow.data(), span.colStart, y, int32_t(span.count))) {
            // Absent tiles read as zeros; the span is inside, so the buffer holds them.
        }
        Blt(info, line.data(), targetRow.data(), span.colStart, int(span.count));
        dst->WriteRowSpan(targetRow.data(), span.colStart, y, int32_t(span.count));
    }
}

}  // namespace

void BltScriptRect32(CImageTile32* dst, const TBltInfo32& info, int32_t dx, int32_t dy, CImageTile32* src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h) {
    // InBands relies on source and destination being different images; within one image, an
    // earlier band could overwrite rows that a later one reads.
    if (dst == src) return;
    RequireImageRoom(*dst, NRECT(dx, dy, w, h));
    // The row offset is added to both dy and sy, so each band continues where the last one ended.
    InBands(dy, int32_t(dst->height), sy, int32_t(src->height), h, BandWidth(dst, w), [&](int32_t row, int32_t rows) {
        BltTileRect32ToTile32(dst, info, dx, dy + row, src, sx, sy + row, w, rows);
    });
}

void BltScriptRect8(CImageTile8* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile8* src, int32_t sx,
                    int32_t sy, int32_t w, int32_t h) {
    if (dst == src) return;
    RequireImageRoom(*dst, NRECT(dx, dy, w, h));
    InBands(dy, int32_t(dst->height), sy, int32_t(src->height), h, BandWidth(dst, w), [&](int32_t row, int32_t rows) {
        BltTileRect8ToTile8(dst, info, dx, dy + row, src, sx, sy + row, w, rows);
    });
}

void BltScriptRect1(CImageTile1* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile1* src, int32_t sx,
                    int32_t sy, int32_t w, int32_t h) {
    if (dst == src) return;
    RequireImageRoom(*dst, NRECT(dx, dy, w, h));
    InBands(dy, int32_t(dst->height), sy, int32_t(src->height), h, BandWidth(dst, w), [&](int32_t row, int32_t rows) {
        BltTileRect1ToTile1(dst, info, dx, dy + row, src, sx, sy + row, w, rows);
    });
}

// Starts at the top left of both images and draws the part they share. The mode comes from the
// caller's info.
void BltScript8To32(const TBltInfo32& info, CImageTile32* dst, CImageTile8* src) {
    const int32_t w = int32_t(src->width);
    RequireImageRoom(*dst, NRECT(0, 0, w, int32_t(src->height)));
    InBands(0, int32_t(dst->height), 0, int32_t(src->height), int32_t(src->height), BandWidth(dst, w),
            [&](int32_t row, int32_t rows) { BltTileRect8ToTile32(info, dst, 0, row, src, 0, row, w, rows); });
}

void CopyScriptImage(CImageTile32* dst, bool offscreen, CImageTile32* src) { CopyImage(dst, offscreen, src); }
void CopyScriptImage(CImageTile8* dst, bool offscreen, CImageTile8* src) { CopyImage(dst, offscreen, src); }
void CopyScriptImage(CImageTile1* dst, bool offscreen, CImageTile1* src) { CopyImage(dst, offscreen, src); }

void PixelOpScriptImage(CImageTile32* image, int32_t kind, uint32_t colour) {
    if (!FitsScriptBudget(*image)) return;
    // Every absent tile is created below, even in empty areas, so the room for the whole image is
    // needed.
    RequireWholeImageRoom(*image);
    for (int32_t row = 0; row < image->tilesDown; ++row) {
        const int64_t pixels = int64_t(image->tilesAcross) * CImageTile32::kTileSize * CImageTile32::kTileSize;
        if (!ContinueScriptWork(pixels)) return;
        for (int32_t column = 0; column < image->tilesAcross; ++column) {
            // Whole tiles, also the parts of edge tiles beyond the image's size.
            if (CImage32* tile = image->GetOrCreateTile(column, row)) tile->PixelOp(kind, colour);
        }
    }
}

void FitScriptImage32(CImageTile32* dst, CImageTile32* src) {
    const int32_t dw = int32_t(dst->width), dh = int32_t(dst->height);
    const int32_t sw = int32_t(src->width), sh = int32_t(src->height);
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !FitsScriptBudget(*dst)) return;
    RequireWholeImageRoom(*dst);
    const double rx = double(sw) / dw, ry = double(sh) / dh;
    // Averages unless the image is enlarged to twice its size or more in either direction: 100 to
    // 150 gives 0.67 and averages, 100 to 200 gives 0.5 and takes single pixels.
    const bool average = rx > 0.5 && ry > 0.5;
    // Starting empty lets zero pixels be skipped below. The source must be a different image, or
    // it would be erased here.
    dst->DeleteTiles();
    // A destination pixel may stand for a whole source: the work is counted per source row read.
    int64_t pending = 0;
    for (int32_t y = 0; y < dh; ++y) {
        const int32_t y0 = std::min(sh - 1, int32_t(y * ry));
        // With sh = 10 and dh = 4, ry is 2.5: y = 0 covers rows 0 to 2 and y = 1 rows 2 to 4, so
        // row 2 counts in both. The lower bound y0 + 1 keeps at least one row, and n below cannot
        // be zero.
        const int32_t y1 = average ? std::clamp(int32_t(std::ceil((y + 1) * ry)), y0 + 1, sh) : y0 + 1;
        for (int32_t x = 0; x < dw; ++x) {
            const int32_t x0 = std::min(sw - 1, int32_t(x * rx));
            const int32_t x1 = average ? std::clamp(int32_t(std::ceil((x + 1) * rx)), x0 + 1, sw) : x0 + 1;
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int32_t v = y0; v < y1; ++v) {
                pending += x1 - x0;
                if (pending >= kScriptWorkPiece) {
                    if (!ContinueScriptWork(pending)) return;
                    pending = 0;
                }
                for (int32_t u = x0; u < x1; ++u) {
                    const uint32_t p = src->GetPixel(u, v);
                    // The four bytes of a pixel are averaged separately, with no weighting of one
                    // by another.
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            }
            const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c) p |= uint32_t(sum[c] / n) << (8 * c);
            // Zero pixels are not written, so empty areas make no tiles.
            if (p) dst->SetPixel(x, y, p);
        }
    }
    // Charges the remainder that never reached a full piece.
    ContinueScriptWork(pending);
}

void StretchBltTiles32(CImageTile32* dst, const TBltInfo32& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                       CImageTile32* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    StretchTiles(dst, info, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

void StretchBltTiles8(CImageTile8* dst, const TBltInfo8& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                      CImageTile8* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    StretchTiles(dst, info, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

}  // namespace tavu
