// Drawing of the raster of a placed image or a text object into a 32-bit image: from the reduced
// level nearest above the drawing scale, repeated as the object asks, painted over the target
// with the object's opacity (rasters of 8 and 1 bits as coverage in the object's colour).
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "vector/render_params.h"

namespace tavu {

class CMangaVector;

// Width and height of the raster of the object's rasterDepth; false (and 0 x 0) for any other
// depth.
bool GetObjectRasterSize(const CMangaVector& object, int32_t* w, int32_t* h);

// Draws the raster of the object (kinds 11 and 12). *drawn receives the rectangle of the first
// cell in target pixels (x, y, width, height), also when nothing of it lies in the target. The
// raster's grids are read through their row buffers: the object must not be drawn from two
// places at once.
void DrawObjectRaster(CImage32* target, const CMangaVector& object, const TRenderParams& params,
                      double drawn[4]);

}  // namespace tavu
