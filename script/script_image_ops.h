// The work behind the image functions that is more than one engine call: copies and size changes
// that keep a layer at its own size, operations that create every tile (held to a memory budget),
// scaled blits and resampling.
#pragma once

#include <cstdint>

#include "image/blt_info.h"
#include "image/image_tile.h"
#include "script/script_buffer.h"

namespace tavu {

// Offscreen images are at most this wide and high, as the canvas is.
constexpr int32_t kMaxScriptImageSide = 32760;
// Bytes of tiles an operation that creates every tile of an image may make.
constexpr int64_t kScriptTileBudget = int64_t(1) << 30;

// Creating every tile of the image stays within the budget.
template <class TTiles>
bool FitsScriptBudget(const TTiles& image) {
    return int64_t(image.tilesAcross) * image.tilesDown * int64_t(TTiles::kTileBytes) <= kScriptTileBudget;
}

// An offscreen destination becomes a copy of the source, size included; a layer keeps its size
// and gets the source's pixels from its top-left corner, the rest emptied.
void CopyScriptImage(CImageTile32* dst, bool offscreen, CImageTile32* src);
void CopyScriptImage(CImageTile8* dst, bool offscreen, CImageTile8* src);
void CopyScriptImage(CImageTile1* dst, bool offscreen, CImageTile1* src);
// Empties the image and gives an offscreen one the new size (0 to 32760 each way and within the
// offscreen budget; other sizes change nothing). A layer is only emptied, and only when asked for its own size.
template <class TTiles>
void ResizeScriptImage(TTiles* image, bool offscreen, int32_t w, int32_t h) {
    if (offscreen) {
        if (w >= 0 && h >= 0 && w <= kMaxScriptImageSide && h <= kMaxScriptImageSide &&
            GetScriptBuffer().MayResize(*image, w, h))
            image->Resize(w, h);
    } else if (uint32_t(w) == image->width && uint32_t(h) == image->height) {
        image->DeleteTiles();
    }
}

// Every tile created (beyond the budget nothing happens) and run through CImage32::PixelOp.
void PixelOpScriptImage(CImageTile32* image, int32_t kind, uint32_t colour);
// The whole source resampled into the whole destination: the mean of the source pixels under
// each destination pixel while the destination is less than twice the source each way, else the
// nearest source pixel.
void FitScriptImage32(CImageTile32* dst, CImageTile32* src);

// The source rectangle scaled onto the destination rectangle, nearest sampling, through the
// record's mode; with a mode other than copy, rows whose source has no tile are passed over.
void StretchBltTiles32(CImageTile32* dst, const TBltInfo32& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                       CImageTile32* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh);
void StretchBltTiles8(CImageTile8* dst, const TBltInfo8& info, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                      CImageTile8* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh);

}  // namespace tavu
