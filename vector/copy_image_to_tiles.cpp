/*
 * Hands each image to the tile blit of its own depth, placed at (0, 0) under a default-constructed
 * record; the 1-bit copy shares the 8-bit record type.
 */
#include "vector/copy_image_to_tiles.h"

#include "image/blt_info.h"
#include "image/tile_blit.h"

namespace tavu {

bool CopyImageToTiles32(CImageTile32* grid, const CImage32& image) {
    return BltImage32ToTile32(TBltInfo32(), grid, 0, 0, &image);
}

bool CopyImageToTiles8(CImageTile8* grid, const CImage8& image) {
    return BltImage8ToTile8(TBltInfo8(), grid, 0, 0, &image);
}

bool CopyImageToTiles1(CImageTile1* grid, const CImage1& image) {
    return BltImage1ToTile1(TBltInfo8(), grid, 0, 0, &image);
}

}  // namespace tavu
