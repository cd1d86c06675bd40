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

#include <span>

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

}  // namespace tavu
