// The texture of a texture fill: an image repeated over the object, sampled from a reduction
// pyramid at the level that suits the output scale, with bilinear filtering where the level does
// not match the scale exactly.
#pragma once

#include <cstdint>

#include "image/bpp.h"
#include "image/image32.h"
#include "image/mipmap.h"

namespace tavu {

// The pyramid level for drawing at a scale: level 0 above 1/2, else the first level i (1 to 7)
// with scale > 1/2^(i+1). levelScale is 1/2^i and rest = scale * 2^i (1/2 < rest <= 1). -1, with
// the outputs untouched, for scales of 1/256 or less.
int ChooseMipLevel(double scale, double* levelScale, double* rest);

// Bilinear sample with wrap-around at (x, y) in 16.16 fixed point: the four neighbours are taken
// modulo the image's size, weighted by the 8-bit fractions and by their alpha. 0 for an empty
// image or when every weight is 0.
uint32_t SampleBilinearWrap(const CImage32& image, int64_t x, int64_t y);

class CFillerTextureInfo {
public:
    CImage32 texture;
    // Level 0 is the texture; levels 1 to 8 are owned by the pyramid.
    CMipmap<CImage32, 8, TBpp32> pyramid;
    // Texture pixels of the chosen level per output pixel, 16.16.
    int32_t stepX = 0;
    int32_t stepY = 0;
    // The chosen level, or null before SetScale and for scales that choose none.
    const CImage32* level = nullptr;
    int32_t levelWidth = 0;
    int32_t levelHeight = 0;
    bool filtered = false;
    uint8_t opacity = 255;
    // Copied together with the texture; the drawing does not use it.
    CImage32 secondImage;

    CFillerTextureInfo() { pyramid.SetLevel0(&texture); }
    CFillerTextureInfo(const CFillerTextureInfo&) = delete;
    CFillerTextureInfo& operator=(const CFillerTextureInfo&) = delete;

    // Chooses the level for the output scale, its steps and whether to filter (never for
    // magnified textures). A scale that chooses no level leaves the texture undrawn.
    void SetScale(double scale);
    // Resizes and rebuilds the reduced levels from the texture.
    void RebuildPyramid();
    // The texture colour for output pixel (x, y) with the output origin at (originX, originY);
    // 0 (transparent) while no level is chosen. Positions on both sides of the origin repeat the
    // texture.
    uint32_t SampleAt(int32_t x, int32_t y, int32_t originX, int32_t originY) const;
};

}  // namespace tavu
