// Painting one colour through an 8-bit coverage mask (canvas coordinates, 0 outside a shape, 255
// inside, anti-aliased edges between) into the active layer, limited by the active selection:
// the last step of the shape fills and comic line effects. Each operation records the undo step
// for exactly the rectangle it may change before painting, frees the tiles the painting left
// empty, and answers that rectangle in the layer's coordinates; the caller then runs
// NotifyLayerRectChanged with it. Nothing is painted (and an empty rectangle answered) without an
// active layer of the operation's depth.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

class CMangaEngine;
class CMangaUndo;

// 32-bpp: the colour "over" the pixels by coverage; with the layer's protectAlpha the colour is
// blended into the pixels and their alpha stays.
NRECT ApplyMaskToLayer32(uint32_t colour, CImageTile8* mask, CMangaEngine* document, CMangaUndo* undo,
                         std::string caption);
// 8-bpp: the levels move toward the colour's ink density 255 - (R + G + B) / 3 by coverage.
NRECT ApplyMaskToLayer8(uint32_t colour, CImageTile8* mask, CMangaEngine* document, CMangaUndo* undo,
                        std::string caption);
// 1-bpp: bits set (dark colour, luminance below 128) or cleared where the coverage is 128 or more.
NRECT ApplyMaskToLayer1(uint32_t colour, CImageTile8* mask, CMangaEngine* document, CMangaUndo* undo,
                        std::string caption);
// 1-bpp: the coverage first turned into the dots of a screen of `lines` lines per inch built at
// `dpi`, then bits set or cleared where the dots are.
NRECT ApplyMaskToLayer1Halftone(uint32_t colour, CImageTile8* mask, int32_t lines, int32_t dpi,
                                CMangaEngine* document, CMangaUndo* undo, std::string caption);

}  // namespace tavu
