// Vector objects drawn into tile grids of 32, 8 and 1 bits per pixel: rasterising objects into a
// layer and drawing a whole page of them into tiles. The grid is worked on in bands of 256 rows;
// a band is drawn only where some object can reach it, and only over the tile columns the
// objects of that band can reach, so a page of small objects costs about what the objects cover.
//
// Every object is drawn by CMangaVector::Render, in list order, with the parameters given (they
// map canvas pixels to grid pixels; the drawings are never the view's, so viewFlag is ignored):
// - 32 bits: the objects are drawn onto the grid's own pixels, exactly as into a plain image of
//   the grid's size holding the same pixels;
// - 8 bits: the band is drawn onto transparent pixels and its darkness (255 - luminance) is then
//   blended into the levels by the drawn alpha, as a picture is painted into a grey layer;
// - 1 bit: as 8 bits, set pixels counting as 255, and the result thresholded at 128.
// Absent tiles stay absent where nothing is drawn. False when the band image cannot be had.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/image_tile.h"
#include "vector/render_params.h"

namespace tavu {

class CMangaVector;

bool RenderObjectsToTiles32(std::span<const CMangaVector* const> objects, CImageTile32* grid,
                            const TRenderParams& params);
bool RenderObjectsToTiles8(std::span<const CMangaVector* const> objects, CImageTile8* grid,
                           const TRenderParams& params);
bool RenderObjectsToTiles1(std::span<const CMangaVector* const> objects, CImageTile1* grid,
                           const TRenderParams& params);

// The tiles of a grid of width x height that drawing the objects at these parameters can make: one
// mark for each tile, row by row, set where an object's extent (its outline or raster, with the
// reach of anti-aliased edges) meets the tile. A drawing made band by band makes no other tile,
// whatever the band holds elsewhere, since an empty span of a band creates no tile.
std::vector<uint8_t> ObjectTileMarks(std::span<const CMangaVector* const> objects, int32_t width, int32_t height,
                                     const TRenderParams& params);

}  // namespace tavu
