// The work behind the image functions that is more than one engine call: copies and size changes
// that keep a layer at its own size, operations that create every tile (held to a memory budget),
// blits in bands of rows, scaled blits and resampling. Work that grows with the images is charged
// to the running script by rows or tiles as it goes, with its limits and Cancel looked at each
// time, so that no single call runs on long after the script was stopped.
#pragma once

#include <cstdint>

#include "document/layer_memory.h"
#include "image/blt_info.h"
#include "image/image_tile.h"
#include "image/poly_fill_param.h"
#include "script/script_buffer.h"
#include "script/script_growth.h"

namespace tavu {

// Offscreen images are at most this wide and high, as the canvas is.
constexpr int32_t kMaxScriptImageSide = 32760;
// Bytes of tiles an operation that creates every tile of an image may make.
constexpr int64_t kScriptTileBudget = int64_t(1) << 30;

// Pixels of work per unit charged to the script's budget (a unit is about one Lua instruction).
constexpr int64_t kScriptPixelsPerStep = 4;
// Pixels of work a loop counts before it charges them and looks at the limits.
constexpr int64_t kScriptWorkPiece = int64_t(1) << 20;
// Rows of one band of the banded blits.
constexpr int32_t kScriptBltBandRows = 128;

// Charges the work of that many pixels to the running script and checks its limits and Cancel;
// false once one is broken: the operation stops there, and the limit is raised as the function
// returns. True outside a script.
bool ContinueScriptWork(int64_t pixels);

// The options of the polygon fills of a script: antialiased as the script set, the work charged to
// it as the fill goes.
TPolyFillParam ScriptFillOptions();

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
// Empties the image and gives an offscreen one the new size (0 to 32760 each way, within the
// offscreen budget and the memory the program can still have; other sizes change nothing). A layer is only emptied, and only when asked for its own size.
template <class TTiles>
void ResizeScriptImage(TTiles* image, bool offscreen, int32_t w, int32_t h) {
    if (offscreen) {
        if (w >= 0 && h >= 0 && w <= kMaxScriptImageSide && h <= kMaxScriptImageSide &&
            GetScriptBuffer().MayResize(*image, w, h) &&
            // An image is made to be painted: it goes with the run, and there must be room for it
            // painted whole while the run lasts. Without it the image stays as it was, as beyond the
            // budget, and the script sees its old size.
            OffscreenMayGrow(TTiles::kBitsPerPixel, w, h, TileGridSlots(w, h))) {
            image->Resize(w, h);
        }
    } else if (uint32_t(w) == image->width && uint32_t(h) == image->height) {
        image->DeleteTiles();
    }
}

// The rectangle blits of the script functions (tile_blit.h), in bands of kScriptBltBandRows rows
// with the work charged between them; the pixels are those of one blit of the whole rectangle.
void BltScriptRect32(CImageTile32* dst, const TBltInfo32& info, int32_t dx, int32_t dy, CImageTile32* src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h);
void BltScriptRect8(CImageTile8* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile8* src, int32_t sx,
                    int32_t sy, int32_t w, int32_t h);
void BltScriptRect1(CImageTile1* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile1* src, int32_t sx,
                    int32_t sy, int32_t w, int32_t h);
// The whole 8-bit source into the 32-bit destination at (0, 0).
void BltScript8To32(const TBltInfo32& info, CImageTile32* dst, CImageTile8* src);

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
