// Radial (zoom) blur: each pixel of a 32-bit or 8-bit tiled image averages samples at half-pixel
// steps on the line from a centre through it, 2n + 1 of them with n = trunc(2 x strength x d / D),
// d the pixel's distance from the centre and D the image's diagonal; the ratio d / D is capped at 1
// at both depths, so the reach never passes strength pixels and stays within the tile margin the
// walk looks at. Samples outside the image or in absent tiles are left out; transparent ones count
// and lower the alpha. With a mask, the result is mixed with the source by the mask's value.
#pragma once

#include "filters/filter_work.h"
#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

// The kernels: source and destination are different grids of one size. True unless memory for the
// work cannot be had, when the destination is left as it was.
bool RadialBlurKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                        double strength, int32_t centreX, int32_t centreY);
bool RadialBlurKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                       double strength, int32_t centreX, int32_t centreY);

// In place: every pixel from the image as it was before the call. No copy of the image is made: a
// row of tiles is written once no row still to be blurred reads it. False, with the image as it
// was, when memory for the work cannot be had.
bool RadialBlurTiles32(const TFilterTarget& target, CImageTile32* image, double strength, int32_t centreX,
                       int32_t centreY);
bool RadialBlurTiles8(const TFilterTarget& target, CImageTile8* image, double strength, int32_t centreX,
                      int32_t centreY);

// What a blur of the target on the grid holds while it runs (filters/filter_work.h): the rows of
// results waiting to be stored.
int64_t RadialBlurWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, double strength, int32_t centreX,
                            int32_t centreY, bool inPlace);

}  // namespace tavu
