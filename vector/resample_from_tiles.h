// A whole tile grid scaled onto a whole plain image: the object thumbnails of placed images and
// texts are drawn this way.
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/progress.h"

namespace tavu {

// Quality 0 samples the nearest pixel, 1 averages the covered area (see CImage32::ResampleRectFromTiles).
void ResampleFromTiles32(CImage32* image, const CImageTile32& grid, uint8_t quality,
                         TProgressCallback progress);
// Set bits count as 255, so quality 1 gives the covered share of set pixels.
void ResampleFromTiles1(CImage8* image, const CImageTile1& grid, uint8_t quality, TProgressCallback progress);

}  // namespace tavu
