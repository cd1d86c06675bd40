// Gradients between two points over a tile grid, one writer per depth. The parameter u of a pixel
// runs 0 .. 255 from the start to the end: along the line for the linear type, by distance from
// the start for the circles (the square of the distance ratio in clamp mode), inverted for the
// second circle; wrap clamps, repeats or mirrors it. Colours: 32 bits blend the foreground toward
// the background, 8 and 1 bits the ink values; fill 1 paints the foreground alone, fading out.
#pragma once

#include <cstdint>
#include <functional>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

class CMangaSystem;

constexpr uint8_t kGradLinear = 0, kGradCircle = 1, kGradCircleInverted = 2;
constexpr uint8_t kGradClamp = 0, kGradRepeat = 1, kGradMirror = 2;
constexpr uint8_t kGradForeToBack = 0, kGradForeOnly = 1;

// The binarisation of a 1-bit gradient: the bit for a level at a pixel. Without one, levels of 128
// and more set the bit.
using TGradientDither = std::function<uint8_t(int32_t x, int32_t y, uint8_t level)>;

// selection: the canvas-sized mask (null for none), read at the layer pixel plus (offsetX, offsetY).
// True when the rectangle was completed; false for equal end points or when the progress callback
// stopped it (the rows done stay).
bool GradientFill32(CImageTile32* target, CImageTile8* selection, const NRECT& rect, int32_t x0, int32_t y0,
                    uint32_t fore, int32_t x1, int32_t y1, uint32_t back, int32_t offsetX, int32_t offsetY,
                    uint8_t type, uint8_t wrap, uint8_t fill, bool protectAlpha, TProgressCallback progress);
bool GradientFill8(CImageTile8* target, CImageTile8* selection, const NRECT& rect, int32_t x0, int32_t y0,
                   uint8_t foreInk, int32_t x1, int32_t y1, uint8_t backInk, int32_t offsetX, int32_t offsetY,
                   uint8_t type, uint8_t wrap, uint8_t fill, bool protectAlpha, TProgressCallback progress);
bool GradientFill1(CImageTile1* target, CImageTile8* selection, const NRECT& rect, int32_t x0, int32_t y0,
                   uint8_t foreInk, int32_t x1, int32_t y1, uint8_t backInk, int32_t offsetX, int32_t offsetY,
                   uint8_t type, uint8_t wrap, uint8_t fill, const TGradientDither& dither,
                   TProgressCallback progress);

// Blends value at opacity into an existing tile's pixel only (protect alpha of 8-bit layers).
void PlotTilePixelExisting8(CImageTile8* grid, int32_t x, int32_t y, uint8_t value, uint8_t opacity);

// The dither that gradients of 1-bit layers use; the filters install the program's binarisation.
void SetGradientDither(TGradientDither dither);
const TGradientDither& GetGradientDither();
// The installed dither, else the binarisation of the settings record (threshold 128 without one).
TGradientDither GetGradientDither(const CMangaSystem* settings);

}  // namespace tavu
