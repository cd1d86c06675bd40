// Tile-to-tile blits of the brush's scratch results into the layer that record the area they
// blend in the global update rectangle.
#include "brush/tracked_blts.h"

#include "image/blend_table.h"
#include "image/blit_clip.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"

namespace tavu {

namespace {

// The row loop shared by both blits: each row of source and destination is read into its grid's
// row buffer, blended by the kernel and written back. The update rectangle is global, so a caller
// has to use it before the next tracked blit empties it.
template <class TTiles, class TInfo, class TKernel>
bool TrackedBlt(const TInfo& info, TTiles* dst, int32_t dx, int32_t dy, TTiles* src, int32_t sx, int32_t sy,
                int32_t w, int32_t h, TKernel kernel) {
    NRECT& update = GetBltUpdateRect();
    // Emptied ahead of the checks, so a call that returns false leaves no old area behind.
    update.Clear();
    // One grid cannot be both sides, because both rows would share a single row buffer.
    if (!dst || !src || dst == src) return false;
    TBltRect r;
    r.srcX = sx;
    r.srcY = sy;
    r.width = w;
    r.height = h;
    r.dstX = dx;
    r.dstY = dy;
    if (!ClipBltRect(int32_t(src->width), int32_t(src->height), int32_t(dst->width), int32_t(dst->height), &r))
        return false;
    const bool skipEmpty = BlendModeSkipsEmptySource(info.mode);
    for (int32_t j = 0; j < r.height; ++j) {
        const int32_t y = r.dstY + j;
        const int32_t ys = r.srcY + j;
        // Where an empty source changes nothing, rows without source tiles are neither rewritten
        // nor added to the update rectangle.
        if (skipEmpty && !src->HasTilesInRowSpan(r.srcX, ys, r.width)) continue;
        src->ReadRowSpan(src->GetRowBuffer(), r.srcX, ys, r.width);
        dst->ReadRowSpan(dst->GetRowBuffer(), r.dstX, y, r.width);
        kernel(info, src->GetRowBuffer(), r.srcX, dst->GetRowBuffer(), r.dstX, r.width);
        dst->WriteRowSpan(dst->GetRowBuffer(), r.dstX, y, r.width);
        update.UnionPoint(r.dstX, y);
        // A row at x = 10 of width 5 adds the points at 10 and 16.
        update.UnionPoint(r.dstX + r.width + 1, y);
    }
    // Also true when every row was skipped; the update rectangle is then still empty.
    return true;
}

}  // namespace

bool BltTileRect32ToTile32Tracked(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy,
                                  CImageTile32* src, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return TrackedBlt(info, dst, dx, dy, src, sx, sy, w, h, BltSpan32);
}

bool BltTileRect1ToTile1Tracked(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, CImageTile1* src,
                                int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return TrackedBlt(info, dst, dx, dy, src, sx, sy, w, h, BltSpan1);
}

}  // namespace tavu
