// A plain image copied into a tile grid of its depth at the grid's origin, as placed images and
// texts take their pictures: a plain copy under the default blit record, tiles created only where
// a row segment is not all zero.
#pragma once

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"

namespace tavu {

// False when nothing of the image fits the grid or a tile could not be made.
bool CopyImageToTiles32(CImageTile32* grid, const CImage32& image);
bool CopyImageToTiles8(CImageTile8* grid, const CImage8& image);
bool CopyImageToTiles1(CImageTile1* grid, const CImage1& image);

}  // namespace tavu
