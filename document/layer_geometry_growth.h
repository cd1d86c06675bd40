// What turning, scaling or moving the active raster layer holds, found before anything changes, as
// document/layer_transform.h does it: the layer's pixels built into a grid of their new place beside
// the old one (or beside a copy of them), the layer framed again around its content and the canvas
// (content copied aside, grid built anew), the reduced levels made again, and the document's copy of
// the active layer made again of the result. The tiles each grid comes to hold are those the pixels
// land on (document/tile_landing.h). `kept` is what the command's undo step keeps, made first.
#pragma once

#include <cstdint>

#include "document/document_growth.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

// A quarter turn clockwise (0), counter-clockwise (1) or a half turn (2) of the layer.
CGrowthCourse LayerTurnCourse(const CMangaEngine& doc, const CMangaLayer& layer, int32_t code, int64_t kept);
// The layer turned by the angle (radians) about its centre (RotateLayer).
CGrowthCourse LayerAngleCourse(const CMangaEngine& doc, const CMangaLayer& layer, double angle, int64_t kept);
// The layer's pixels scaled to width x height, its grid kept at least as large as it is (ResampleLayer
// without exact).
CGrowthCourse LayerScaleCourse(const CMangaEngine& doc, const CMangaLayer& layer, int64_t width, int64_t height,
                               int64_t kept);
// The layer moved by (dx, dy) (CMangaLayer::Offset); `active` when it is the active layer, whose copy
// is made again.
CGrowthCourse LayerMoveCourse(const CMangaEngine& doc, const CMangaLayer& layer, int32_t dx, int32_t dy,
                              bool active);
// The same, the course going on from where `course` stands.
void AddLayerMove(const CMangaEngine& doc, const CMangaLayer& layer, int32_t dx, int32_t dy, bool active,
                  CGrowthCourse* course);

// The layer's pixels of the canvas rectangle at (x, y) of its grid, width x height, lifted for a
// free transform (CMangaView::BeginTransformPreview): a floating grid of the rectangle's size holding
// the tiles they land on, with its reduced levels, and a copy of it without, kept to put the layer
// back as it was.
CGrowthCourse LiftCourse(const CMangaLayer& layer, int64_t x, int64_t y, int64_t width, int64_t height);

}  // namespace tavu
