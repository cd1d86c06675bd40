// Scaled drawing of a tile grid into a 32-bit image: the one way a tiled picture (a layer, a
// placed image's raster, one of its reduced levels) is sampled at a zoom, shared by the object
// renderer and the canvas view. Together with SelectMipLevel (image/mip_level.h), which picks the
// reduced level to read, these define how every scaled tiled picture looks.
//
// The source rectangle (sx, sy, sw, sh) is scaled onto the destination rectangle (dx, dy, dw,
// dh), both in doubles and clipped against the grid and the image first. Each destination row
// takes the nearest source row and each pixel the nearest source pixel, stepping in 16.16 fixed
// point; with the record's filter flag every sample moves on by 1/128 pixel. The row goes through
// the scaled row kernel of the source depth under the record (mode, opacity, and for 8-bit and
// 1-bit sources the colour painted). Source rows without tiles are skipped unless the mode
// changes the destination where the source is empty (BlendModeSkipsEmptySource). Destination rows
// may be drawn by several threads (image/parallel_for.h), with the same pixels at any count.
//
// The global update rectangle (GetBltUpdateRect) is emptied at the start and grows by each row
// processed, from trunc(dx) to trunc(dx + dw + 1). False, with no pixel touched, when nothing is
// left after clipping or an argument is not a finite number.
//
// The Clip forms draw only the destination pixels inside `clip`, each from the source pixel it
// takes without the clip, so that a picture drawn in pieces is the picture drawn whole.
#pragma once

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

bool BltTilesScaled32(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                      CImageTile32* source, double sx, double sy, double sw, double sh);
bool BltTilesScaledClip32(const TBltInfo32& info, CImage32* target, const NRECT& clip, double dx, double dy,
                          double dw, double dh, CImageTile32* source, double sx, double sy, double sw,
                          double sh);
bool BltTilesScaled8(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                     CImageTile8* source, double sx, double sy, double sw, double sh);
bool BltTilesScaledClip8(const TBltInfo32& info, CImage32* target, const NRECT& clip, double dx, double dy,
                         double dw, double dh, CImageTile8* source, double sx, double sy, double sw,
                         double sh);
bool BltTilesScaled1(const TBltInfo32& info, CImage32* target, double dx, double dy, double dw, double dh,
                     CImageTile1* source, double sx, double sy, double sw, double sh);
bool BltTilesScaledClip1(const TBltInfo32& info, CImage32* target, const NRECT& clip, double dx, double dy,
                         double dw, double dh, CImageTile1* source, double sx, double sy, double sw,
                         double sh);

}  // namespace tavu
