// Mirrors of plain images, whole or inside a rectangle (clipped to the image), used by the canvas
// flips for thumbnails and by vector objects.
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "image/image8.h"
#include "image/progress.h"

namespace tavu {

// Left-right inside the rectangle; progress as the percentage of rows done.
bool FlipImageHorizontal32(CImage32* image, TProgressCallback progress);
bool FlipImageHorizontal32(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h,
                           TProgressCallback progress);
bool FlipImageHorizontal8(CImage8* image, TProgressCallback progress);
bool FlipImageHorizontal8(CImage8* image, int32_t x, int32_t y, int32_t w, int32_t h,
                          TProgressCallback progress);
// Top-bottom inside the rectangle; progress as the percentage of columns done.
bool FlipImageVertical32(CImage32* image, TProgressCallback progress);
bool FlipImageVertical32(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h,
                         TProgressCallback progress);
bool FlipImageVertical8(CImage8* image, TProgressCallback progress);
bool FlipImageVertical8(CImage8* image, int32_t x, int32_t y, int32_t w, int32_t h,
                        TProgressCallback progress);

}  // namespace tavu
