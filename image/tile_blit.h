// Blits where at least one side is a tile grid: layers composited into the view and the flat
// image, brush and fill results merged into layers, coverage painted in a colour, plain images
// brought into grids. Each combines a source rectangle (sx, sy, w, h) into the destination at
// (dx, dy), row by row through the row kernel of the two depths, after clipping against both;
// false when nothing is left.
//
// The kernels run straight on the tiles' rows, a chunk of a row at a time, so a blit allocates
// nothing but the destination tiles it newly fills; absent source tiles read as zeros (32-bit
// blits whose mode leaves the destination under a zero source pass over them). One grid
// must not be both source and destination: such a call is refused. A tiled destination gets a
// tile only where a result row segment is non-zero. Rows whose source span has no tiles are
// skipped unless the mode changes the destination where the source is empty
// (BlendModeSkipsEmptySource).
//
// The tracked blits clear the global update rectangle (GetBltUpdateRect) when they start and grow
// it by each row they process: (dx, row) to (dx + w + 1, row), two pixels wider than the span.
// The others leave it alone.
#pragma once

#include <cstdint>

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"

namespace tavu {

// Operation record first; tracked.
bool BltTileRect32ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile32* src,
                            int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTileRect8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTileRect1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTileRect8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTileRect8ToTile8Tracked(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy,
                                CImageTile8* src, int32_t sx, int32_t sy, int32_t w, int32_t h);
// Plain images into grids: every row is processed, also rows whose source pixels are all 0.
bool BltImageRect8ToTile8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, const CImage8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltImageRect32ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy,
                            const CImage32* src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltImageRect1ToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage1* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h);

// The whole source at (dx, dy); tracked.
bool BltTile32ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile32* src);
// The grid's whole area copied into the image with its top-left corner at (x, y), clipped; absent
// tiles copy as 0. False when nothing of the grid falls inside the image.
bool CopyTilesToImage32(CImage32* image, int32_t x, int32_t y, CImageTile32* grid);
bool BltTile8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src);
bool BltTile1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src);
bool BltTile8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* src);
bool BltTile8ToTile8Tracked(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy,
                            CImageTile8* src);
bool BltImage8ToTile8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, const CImage8* src);
bool BltImage32ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy,
                        const CImage32* src);
bool BltImage1ToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage1* src);

// Destination first; not tracked.
bool BltTileRect32ToTile32(CImageTile32* dst, const TBltInfo32& info, int32_t dx, int32_t dy,
                           CImageTile32* src, int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTileRect8ToTile8(CImageTile8* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile8* src,
                         int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTileRect1ToTile1(CImageTile1* dst, const TBltInfo8& info, int32_t dx, int32_t dy, CImageTile1* src,
                         int32_t sx, int32_t sy, int32_t w, int32_t h);

// Two plain images: an 8-bit mask or coverage painted in the record's colour; every row
// processed; not tracked.
bool BltImageRect8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, const CImage8* src,
                            int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltImage8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, const CImage8* src);

// The bitmap brush's tip stamped into a layer, and a selection grid limiting the tip; tracked.
// 8-bit image into 32-bit tiles through BltSpan8To32 (a span that stays zero creates no tile).
bool BltImage8RectToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, const CImage8* src,
                           int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltImage8ToTile32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, const CImage8* src);
// 8-bit tiles into an 8-bit image through BltSpan8; rows without source tiles are skipped when the
// mode leaves the destination alone under zeros.
bool BltTile8RectToImage8(const TBltInfo8& info, CImage8* dst, int32_t dx, int32_t dy, CImageTile8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTile8ToImage8(const TBltInfo8& info, CImage8* dst, int32_t dx, int32_t dy, CImageTile8* src);
// 8-bit image into 1-bit tiles through BltSpan8To1 (threshold 128; modes 2 set, 7 clear).
bool BltImage8RectToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage8* src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltImage8ToTile1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, const CImage8* src);

// Blits of the layer compositor and of painting through a mask, between grids of different depths
// and from grids onto images; operation first, tracked. The rectangle forms take the source
// rectangle (sx, sy, w, h); the others the whole source.
bool BltTiles8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src);
bool BltTiles8ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile8* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BltTiles1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src);
bool BltTiles1ToImage32(const TBltInfo32& info, CImage32* dst, int32_t dx, int32_t dy, CImageTile1* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h);
// BltSpan1To32: set bits painted in the record's colour.
bool BltTiles1ToTiles32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile1* src);
bool BltTiles1ToTiles32(const TBltInfo32& info, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile1* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h);
// BltSpan32To8: mode 19 turns colour into ink density.
bool BltTiles32ToTiles8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, CImageTile32* src);
bool BltTiles32ToTiles8(const TBltInfo8& info, CImageTile8* dst, int32_t dx, int32_t dy, CImageTile32* src,
                        int32_t sx, int32_t sy, int32_t w, int32_t h);
// BltSpan8To1 at threshold 128: modes 2 (set) and 7 (clear).
bool BltTiles8ToTiles1(const TBltInfo8& info, CImageTile1* dst, int32_t dx, int32_t dy, CImageTile8* src,
                       int32_t sx, int32_t sy, int32_t w, int32_t h);

}  // namespace tavu
