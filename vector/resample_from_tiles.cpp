/*
 * Turns away a null image or one without pixels, leaving it untouched, and otherwise passes the
 * destination's full extent from (0, 0) to its own resampling method.
 */
#include "vector/resample_from_tiles.h"

namespace tavu {

void ResampleFromTiles32(CImage32* image, const CImageTile32& grid, uint8_t quality,
                         TProgressCallback progress) {
    if (!image || !image->pixels) return;
    image->ResampleRectFromTiles(grid, 0, 0, image->width, image->height, quality, progress);
}

void ResampleFromTiles1(CImage8* image, const CImageTile1& grid, uint8_t quality,
                        TProgressCallback progress) {
    if (!image || !image->pixels) return;
    image->ResampleRectFromTiles1(grid, 0, 0, image->width, image->height, quality, progress);
}

}  // namespace tavu
