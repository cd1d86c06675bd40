// Where the tiles of a grid land when its pixels are moved, scaled or turned into a new grid as a
// whole, and so how many tiles, and reduced tiles, the new grid can come to hold. Each tile that
// holds pixels is followed to the box its pixels reach in the new grid, and every tile of the new
// grid that box meets is counted: a full page moved by part of a tile lands on a row and a column of
// tiles more, a sparse one scaled up lands only around where it was, and the reduced levels follow
// from those tiles as the levels are built over them. Pixels that leave the new grid make nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "document/layer_memory.h"
#include "image/image_tile.h"

namespace tavu {

class CMangaLayer;

// A box of pixels: from (x0, y0) up to, not including, (x1, y1).
struct TPixelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The box of the new grid that the pixels of a box of the old grid reach.
using TLanding = std::function<TPixelBox(const TPixelBox&)>;

// The tiles, with their reduced levels, that a grid of width x height holds once every tile of
// `grid` has landed in it.
TTileCounts LandedTiles(const CImageTile32& grid, int64_t width, int64_t height, const TLanding& land);
TTileCounts LandedTiles(const CImageTile8& grid, int64_t width, int64_t height, const TLanding& land);
TTileCounts LandedTiles(const CImageTile1& grid, int64_t width, int64_t height, const TLanding& land);
// The same of a raster layer's grid of its kind; nothing for a vector layer.
TTileCounts LandedTiles(const CMangaLayer& layer, int64_t width, int64_t height, const TLanding& land);

// The pixels moved by (dx, dy).
TLanding ShiftedLanding(double dx, double dy);
// The pixels scaled by (sx, sy): an area average reaches one pixel beyond the scaled box.
TLanding ScaledLanding(double sx, double sy);
// The pixels of a grid of width x height turned or mirrored whole, as the canvas is turned: 0 a
// quarter clockwise, 1 a quarter counter-clockwise, 2 left to right, 3 upside down, 4 a half turn.
TLanding TurnedLanding(int32_t turn, int64_t width, int64_t height);
// The pixels turned by the angle (radians) about the grid's centre (cx, cy), landing with that
// centre at (tx, ty) of the new grid; one pixel more all round for the sampling.
TLanding AngleLanding(double angle, double cx, double cy, double tx, double ty);

}  // namespace tavu
