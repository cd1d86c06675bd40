// Small services of the renderer for the rest of the program: a sample stroke of a brush drawn
// into a picture (the brush list and the brush design dialog show it), the rule of which brush
// kinds may paint on which layer depth, and a plain picture copied into a 32-bit tile grid.
#pragma once

#include <cstdint>

#include "document/brush_info.h"
#include "image/image32.h"
#include "image/image_tile.h"

namespace tavu {

// Paints a light checkerboard with a sample stroke of the brush over it (nothing but the
// checkerboard for a null brush). seed seeds the program's generator first; with capWidth the
// stroke is at most 1.3 times the picture's height wide.
void DrawBrushPreview(const CBrushInfo* brush, CImage32* image, int32_t seed, bool capWidth);

// Whether a brush kind may paint on a layer of the depth (0 for vector layers): watercolour and
// blur need colour or grey levels.
bool BrushKindSupportsDepth(uint8_t kind, int32_t depth);

// Resizes the grid to the picture, drops its tiles and copies the picture in; all-zero spans make
// no tiles. True.
bool CopyImage32ToTiles(CImageTile32* tiles, const CImage32& image);

}  // namespace tavu
