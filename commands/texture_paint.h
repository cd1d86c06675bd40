// Painting a pattern repeated over a rectangle of a layer's tiles: the record of the texture paste
// dialog (opacity, scale, angle, offsets, the layer's protect-alpha flag, progress) and one painter
// per pattern depth, each writing into whichever target depth is given (exactly one). Each target
// pixel takes the pattern at its position moved by the pattern offset, scaled and turned, wrapped
// around the pattern; pixels whose selection value is 0 are left alone and partly selected ones are
// painted partly.
#pragma once

#include <cstdint>
#include <functional>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

struct TTextureFillParams {
    uint8_t opacity = 255;
    double reserved[3] = {0, 0, 0};
    // The layer's offset: the selection mask is read at the layer pixel plus it.
    int32_t layerOffsetX = 0;
    int32_t layerOffsetY = 0;
    // Where the pattern's origin lies, in layer pixels.
    int32_t patternOffsetX = 0;
    int32_t patternOffsetY = 0;
    double scale = 1.0;
    // Radians.
    double angle = 0.0;
    uint8_t flag = 0;
    uint8_t protectAlpha = 0;
    TProgressCallback progress = nullptr;
    TTextureFillParams() {}
};

// Binarisation for 1-bit targets of colour and grey patterns; null sets bits from level 128.
using TTextureDither = std::function<uint8_t(int32_t x, int32_t y, uint8_t level)>;

void PaintTexture32(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    CImageTile8* mask, const CImage32& pattern, float width, float height,
                    const TTextureFillParams& params, const TTextureDither& dither);
void PaintTexture8(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                   CImageTile8* mask, const CImage8& pattern, float width, float height,
                   const TTextureFillParams& params, const TTextureDither& dither);
void PaintTexture1(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                   CImageTile8* mask, const CImage1& pattern, float width, float height,
                   const TTextureFillParams& params);

}  // namespace tavu
