// Flood fills whose reference is the composited document (all visible layers over transparency),
// composited lazily where the fill reaches and cached by the document; the caller releases the
// caches afterwards (CMangaEngine::ReleaseCaches). The region rule is that of the tile-grid flood
// fills (image/flood_fill.h).
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

class CMangaEngine;

// Rows composited in bands of 64; a pixel joins when ColorDistance32 to the seed's composite
// colour is below the threshold. With useSelection (and an active selection) the rows carry the
// active selection's tint, so its outline acts as a colour edge. False when the seed lies outside
// the canvas or the callback asked to stop.
bool FloodFillComposite(CMangaEngine* document, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                        int32_t threshold, bool useSelection, const NRECT* bounds, TProgressCallback progress);

// Composited by 128-pixel tiles; a pixel joins when its composite colour equals the seed's
// exactly. Marks set bits in a 1-bit mask.
bool FloodFillCompositeExact(CMangaEngine* document, CImageTile1* mask, int32_t x, int32_t y,
                             const NRECT* bounds, TProgressCallback progress);

}  // namespace tavu
