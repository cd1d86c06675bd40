#include "image/tile_blit.h"

#include "image/blend_table.h"
#include "image/blit_clip.h"
#include "image/row_kernel1.h"
#include "image/row_kernel32.h"
#include "image/row_kernel8.h"

namespace tavu {

namespace {

// Row access of each kind of side. Read gives the row laid out as the image's own (pixel x at
// position x); a tiled side fills its row buffer first, and Write stores a tiled destination's
// row back.

template <class TGrid>
struct TTiledSide {
    static constexpr bool kTiled = true;
    TGrid* grid;
    int32_t Width() const { return int32_t(grid->width); }
    int32_t Height() const { return int32_t(grid->height); }
    bool Valid() const { return grid != nullptr; }
    bool HasTiles(int32_t x, int32_t y, int32_t len) const { return grid->HasTilesInRowSpan(x, y, len); }
    typename TGrid::RowUnit* Read(int32_t x, int32_t y, int32_t len) {
        typename TGrid::RowUnit* row = grid->GetRowBuffer();
        grid->ReadRowSpan(row, x, y, len);
        return row;
    }
    void Write(int32_t x, int32_t y, int32_t len) { grid->WriteRowSpan(grid->GetRowBuffer(), x, y, len); }
};

template <class TImage, class TUnit>
struct TPlainSide {
    static constexpr bool kTiled = false;
    TImage* image;
    int32_t Width() const { return image->width; }
    int32_t Height() const { return image->height; }
    bool Valid() const { return image != nullptr && image->pixels != nullptr; }
    bool HasTiles(int32_t, int32_t, int32_t) const { return true; }
    TUnit* Read(int32_t, int32_t y, int32_t) const {
        return reinterpret_cast<TUnit*>(image->pixels) + image->RowOffset(y) / int64_t(sizeof(TUnit));
    }
    void Write(int32_t, int32_t, int32_t) const {}
};

using TImage32Side = TPlainSide<CImage32, uint32_t>;
using TImage8Source = TPlainSide<const CImage8, const uint8_t>;

// The one row loop of every blit.
template <class TInfo, class TDst, class TSrc, class TKernel>
bool RunRows(const TInfo& info, TDst dst, int32_t dx, int32_t dy, TSrc src, int32_t sx, int32_t sy, int32_t w,
             int32_t h, bool tracked, TKernel kernel) {
    NRECT& update = GetBltUpdateRect();
    if (tracked) update.Clear();
    if (!dst.Valid() || !src.Valid()) return false;
    if constexpr (TDst::kTiled && TSrc::kTiled) {
        if (static_cast<const void*>(dst.grid) == static_cast<const void*>(src.grid)) return false;
    }
    TBltRect b;
    b.srcX = sx;
    b.srcY = sy;
    b.width = w;
    b.height = h;
    b.dstX = dx;
    b.dstY = dy;
    if (!ClipBltRect(src.Width(), src.Height(), dst.Width(), dst.Height(), &b)) return false;
    const bool maySkip = TSrc::kTiled && BlendModeSkipsEmptySource(info.mode);
    int32_t firstRow = -1, lastRow = -1;
    for (int32_t i = 0; i < b.height; ++i) {
        const int32_t s = b.srcY + i, r = b.dstY + i;
        if (maySkip && !src.HasTiles(b.srcX, s, b.width)) continue;
        auto* srcRow = src.Read(b.srcX, s, b.width);
        auto* dstRow = dst.Read(b.dstX, r, b.width);
        kernel(info, srcRow, b.srcX, dstRow, b.dstX, b.width);
        dst.Write(b.dstX, r, b.width);
        if (firstRow < 0) firstRow = r;
        lastRow = r;
    }
    // The same rectangle as uniting (dx, row) and (dx + w + 1, row) for every processed row.
    if (tracked && firstRow >= 0) update = NRECT(b.dstX, firstRow, b.width + 2, lastRow - firstRow + 1);
    return true;
}

}  // namespace

bool BltTileRect32ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile32* src,
                            int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage32Side{dst}, dx, dy, TTiledSide<CImageTile32>{src}, sx, sy, w, h, true,
                   BltSpan32);
}

bool BltTileRect8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage32Side{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h, true,
                   BltSpan8To32);
}

bool BltTileRect1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage32Side{dst}, dx, dy, TTiledSide<CImageTile1>{src}, sx, sy, w, h, true,
                   BltSpan1To32);
}

bool BltTileRect8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile32>{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h,
                   true, BltSpan8To32);
}

bool BltTileRect8ToTile8Tracked(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy,
                                CImageTile8* src, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile8>{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h,
                   true, BltSpan8);
}

bool BltImageRect8ToTile8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, const CImage8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile8>{dst}, dx, dy, TImage8Source{src}, sx, sy, w, h, true,
                   BltSpan8);
}

bool BltTileRect32ToTile32(CImageTile32* dst, const TBltInfo32& info, int32_t dx, int32_t dy,
                           CImageTile32* src, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile32>{dst}, dx, dy, TTiledSide<CImageTile32>{src}, sx, sy, w, h,
                   false, BltSpan32);
}

bool BltTileRect8ToTile8(CImageTile8* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile8* src,
                         int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile8>{dst}, dx, dy, TTiledSide<CImageTile8>{src}, sx, sy, w, h,
                   false, BltSpan8);
}

bool BltTileRect1ToTile1(CImageTile1* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile1* src,
                         int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TTiledSide<CImageTile1>{dst}, dx, dy, TTiledSide<CImageTile1>{src}, sx, sy, w, h,
                   false, BltSpan1);
}

bool BltImageRect8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, const CImage8* src,
                            int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return RunRows(info, TImage32Side{dst}, dx, dy, TImage8Source{src}, sx, sy, w, h, false, BltSpan8To32);
}

// Whole forms: the source rectangle (0, 0, source width, source height). A null source leaves
// the rectangle forms to refuse the call.

namespace {
template <class T>
int32_t W(const T* image) {
    return image ? int32_t(image->width) : 0;
}
template <class T>
int32_t H(const T* image) {
    return image ? int32_t(image->height) : 0;
}
}  // namespace

bool BltTile32ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile32* src) {
    return BltTileRect32ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltTile8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src) {
    return BltTileRect8ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltTile1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src) {
    return BltTileRect1ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltTile8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* src) {
    return BltTileRect8ToTile32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltTile8ToTile8Tracked(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy,
                            CImageTile8* src) {
    return BltTileRect8ToTile8Tracked(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltImage8ToTile8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, const CImage8* src) {
    return BltImageRect8ToTile8(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}
bool BltImage8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, const CImage8* src) {
    return BltImageRect8ToImage32(info, dst, dx, dy, src, 0, 0, W(src), H(src));
}

}  // namespace tavu
