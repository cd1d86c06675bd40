// The texture fill engine: a repeating pattern (a tile grid of 32, 8 or 1 bits) filled into a
// rectangle of a target tile grid of 32, 8 or 1 bits, scaled by a zoom, turned by an angle, shifted
// by an offset, hue-turned (colour patterns), weakened by a density and masked by an optional
// selection. Source positions are 16.16 fixed point held in 64 bits, so large targets at small zooms
// step exactly. The screen-tone paste, its preview and the fill command all draw through it.
#pragma once

#include <cstdint>
#include <functional>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/mip_level.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

// The settings of one fill. The engine may clear `interpolate` (1-bit targets of bit patterns).
struct TTextureFillParam {
    int32_t density = 255;     // 0..255, multiplies every pixel's coverage
    double hue = 0.0;          // degrees added to every colour of a 32-bit pattern
    double scale = 1.0;        // full-size pattern pixels to pixels of the grid passed (a reduced level)
    int32_t layerOffsetX = 0;  // added to target coordinates to address the mask
    int32_t layerOffsetY = 0;
    int32_t patternOffsetX = 0;  // in full-size pattern pixels
    int32_t patternOffsetY = 0;
    double zoom = 1.0;   // 2.0: every pattern pixel covers 2 x 2 target pixels
    double angle = 0.0;  // radians
    bool interpolate = false;
    bool protectAlpha = false;  // 32-bit targets: colour only, only into existing tiles
    TProgressCallback progress = nullptr;
    TTextureFillParam() {}
};

// Binarisation of 1-bit targets: 1 when the level at (x, y) makes a set bit. Null: level >= 128.
using TTextureDither = std::function<uint8_t(int32_t x, int32_t y, uint8_t level)>;

// Fixed-point coverage product of two 0..255 values.
inline uint8_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 1;
    return uint8_t((t + (t >> 8)) >> 8);
}

// Exactly one target is given. Display width and height are the nominal size of the pattern grid
// (the grid's own size, or for a reduced level the level-0 size times its scale).
void FillTextureFrom32(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                       const CImageTile8* mask, const CImageTile32& pattern, float displayWidth, float displayHeight,
                       TTextureFillParam& param, const TTextureDither& dither);
void FillTextureFrom8(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                      const CImageTile8* mask, const CImageTile8& pattern, float displayWidth, float displayHeight,
                      TTextureFillParam& param, const TTextureDither& dither);
void FillTextureFrom1(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                      const CImageTile8* mask, const CImageTile1& pattern, float displayWidth, float displayHeight,
                      TTextureFillParam& param);

// Bilinear samples at 16.16 positions, wrapping around the pattern.
uint32_t SampleTileWrapped32(const CImageTile32& pattern, int64_t u, int64_t v);
uint8_t SampleTileWrapped8(const CImageTile8& pattern, int64_t u, int64_t v);
uint8_t SampleTileWrapped1(const CImageTile1& pattern, int64_t u, int64_t v);

// The colour with its hue turned by `hue` degrees (reduced modulo 360); greys are kept.
uint32_t HueShiftColour(uint32_t colour, double hue);
// Small colour patterns are hue-turned once into `temp` instead of per target pixel: true when it
// did so (hue set and fewer than 65536 pattern pixels).
bool PrepareHueShiftedSource(CImageTile32* temp, const CImageTile32& pattern, const TTextureFillParam& param);
// A hue turn that will be done per target pixel, slow enough for the wait cursor.
bool HueShiftNeedsWaitCursor(const CImageTile32& pattern, const TTextureFillParam& param);

// The reduced level a zoom is served from is SelectMipLevel (image/mip_level.h): level 0 above 1/2,
// else the level whose scale leaves a rest in (1/2, 1]; -1 at 1/128 and below.

// The fill tile image of a pattern: the image itself when both sides are 128 or more, else the
// image repeated 4, 8 or 16 times each way (8 below 64 pixels, 16 below 32, on both sides).
int32_t FillSourceRepeat(int32_t width, int32_t height);
bool BuildFillSource32(CImageTile32* grid, const CImage32& image);
bool BuildFillSource8(CImageTile8* grid, const CImage8& image);
bool BuildFillSource1(CImageTile1* grid, const CImage1& image);

}  // namespace tavu
