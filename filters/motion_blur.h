// Motion blur: each pixel of a 32-bit or 8-bit tiled image becomes the average of equally weighted
// samples at half-pixel steps on a line through it (2n + 1 samples, n = trunc(2 x length)), the
// angle in radians with y pointing down. Samples outside the image or in absent tiles are left
// out; transparent ones count and lower the alpha. Only the tiles of the target's rectangle are
// visited (each whole), and of those only the ones with a tile within the smear's reach. With a
// mask, the result is mixed with the source by the mask's value.
#pragma once

#include "filters/filter_work.h"
#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// The kernels: source and destination are different grids of one size. True unless memory for the
// work cannot be had, when the destination is left as it was.
bool MotionBlurKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                        double length, double angle);
bool MotionBlurKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                       double length, double angle);

// In place: every pixel from the image as it was before the call. No copy of the image is made: a
// row of tiles is written once no row still to be blurred reads it. False, with the image as it
// was, when memory for the work cannot be had.
bool MotionBlurTiles32(const TFilterTarget& target, CImageTile32* image, double length, double angle);
bool MotionBlurTiles8(const TFilterTarget& target, CImageTile8* image, double length, double angle);

// What a blur of the target on the grid holds while it runs (filters/filter_work.h): each thread's
// working memory for the line sums and the rows of results waiting to be stored.
int64_t MotionBlurWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, double length, double angle,
                            bool inPlace);

}  // namespace tavu
