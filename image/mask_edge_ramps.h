// Softening the stair-stepped outline of a hard 0/255 mask (a flood-filled region) before it is
// painted or selected: outside pixels that run along an inside row or column next to a step get
// partial coverage rising or falling along the run, so the outline reads as a slope. Inside pixels
// never change and values only grow.
//
// A run is a stretch of outside pixels (0) lying along inside pixels (255) of the neighbouring row
// or column. It is classified by its start (where the inside row begins, or next to a step) and its
// end (a step up into the run's own row, or the end of the inside row), which gives its ramp shape:
//   0 rising (i + 1) * 255 / c; 1 a tent; 2 falling 255 - (i + 1) * 255 / c; 3 a valley,
// with c = n + 2 for a run of n pixels (see WriteEdgeRampRow). Values strictly between 0 and 255
// neither start nor end a run. The ramps of both passes gather in a separate grid, which is ORed
// into the mask at the end, so detection always reads the mask as it was.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

// Scans the rectangle (callers pass the mask's tile bounds; runs may continue beyond it). True.
bool AntialiasMaskEdges(CImageTile8* mask, const NRECT& r);

// The ramp of the shape over the n pixels (x + i, y) or (x, y + i), blended at full value by the
// ramp's opacity into the ramp grid; the caller's x or y advances by n.
void WriteEdgeRampRow(CImageTile8* ramps, int32_t shape, int32_t& x, int32_t y, int32_t n);
void WriteEdgeRampColumn(CImageTile8* ramps, int32_t shape, int32_t x, int32_t& y, int32_t n);

// The opacity of pixel i of a run of n pixels of the shape.
uint8_t EdgeRampOpacity(int32_t shape, int32_t i, int32_t n);

}  // namespace tavu
