/*
 * Blends a mask into a grid row by row within a selection, one template serving all three depths.
 * The public functions differ in the grid and record types and the span kernel they pass. The
 * template checks and clips once, then reads mask, selection and destination spans into row
 * buffers, lets the kernel work on them and writes the destination span back. The shared update
 * rectangle is cleared before the checks, so a refused call leaves nothing of an earlier one in
 * it.
 */
#include "document/masked_rect.h"

#include "image/blend_table.h"
#include "image/blit_clip.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"

namespace tavu {

namespace {

// Each grid reads and writes its rows through its own full-width row buffer, so the three
// buffers never overlap and pixel x of a row sits at position x.
template <class TInfo, class TGrid, class TKernel>
bool PaintMaskedRows(const TInfo& op, TGrid* dst, int32_t dx, int32_t dy, CImageTile8* mask, int32_t sx,
                     int32_t sy, int32_t w, int32_t h, CImageTile8* selection, TKernel kernel) {
    NRECT& update = GetBltUpdateRect();
    update.Clear();
    // The cast lets grids of different pixel types be compared by address.
    if (!dst || !mask || !selection || dst == static_cast<void*>(mask)) return false;
    if (mask->width != selection->width || mask->height != selection->height) return false;
    TBltRect b{sx, sy, w, h, dx, dy};
    if (!ClipBltRect(int32_t(mask->width), int32_t(mask->height), int32_t(dst->width), int32_t(dst->height),
                     &b))
        return false;
    const bool needsSource = BlendModeSkipsEmptySource(op.mode);
    uint8_t* maskRow = mask->GetRowBuffer();
    uint8_t* selRow = selection->GetRowBuffer();
    auto* dstRow = dst->GetRowBuffer();
    for (int32_t i = 0; i < b.height; ++i) {
        const int32_t my = b.srcY + i, ty = b.dstY + i;
        // Both tests come before the reads, so a skipped row is neither written nor added to the
        // update rectangle.
        if (!selection->HasTilesInRowSpan(b.srcX, my, b.width)) continue;
        if (needsSource && !mask->HasTilesInRowSpan(b.srcX, my, b.width)) continue;
        mask->ReadRowSpan(maskRow, b.srcX, my, b.width);
        selection->ReadRowSpan(selRow, b.srcX, my, b.width);
        // The whole span is written back below, so the buffer must first hold the destination's
        // present pixels.
        dst->ReadRowSpan(dstRow, b.dstX, ty, b.width);
        kernel(op, maskRow, b.srcX, dstRow, b.dstX, b.width, selRow);
        dst->WriteRowSpan(dstRow, b.dstX, ty, b.width);
        update.UnionPoint(b.dstX, ty);
        update.UnionPoint(b.dstX + b.width, ty);
    }
    // True even when every row was skipped; the update rectangle then stays cleared.
    return true;
}

}  // namespace

bool ApplyMaskedRect32(const TBltInfo32& op, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* mask,
                       int32_t sx, int32_t sy, int32_t w, int32_t h, CImageTile8* selection) {
    return PaintMaskedRows(op, dst, dx, dy, mask, sx, sy, w, h, selection, BltMaskedSpan8To32);
}

bool ApplyMaskedRect8(const TBltInfo8& op, CImageTile8* dst, int32_t dx, int32_t dy, CImageTile8* mask,
                      int32_t sx, int32_t sy, int32_t w, int32_t h, CImageTile8* selection) {
    return PaintMaskedRows(op, dst, dx, dy, mask, sx, sy, w, h, selection, BltMaskedSpan8);
}

bool ApplyMaskedRect1(const TBltInfo8& op, CImageTile1* dst, int32_t dx, int32_t dy, CImageTile8* mask,
                      int32_t sx, int32_t sy, int32_t w, int32_t h, CImageTile8* selection) {
    return PaintMaskedRows(op, dst, dx, dy, mask, sx, sy, w, h, selection, BltMaskedSpan8To1);
}

}  // namespace tavu
