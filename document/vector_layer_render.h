// How a vector layer's objects are drawn into a grid of the canvas (CMangaLayer::
// RenderVectorsScaled, document/layer_previews.cpp), told to what weighs the drawing beforehand.
#pragma once

#include <cstdint>
#include <vector>

#include "vector/render_params.h"

namespace tavu {

class CMangaLayer;

// The objects are drawn a band of this many rows across the grid at a time.
constexpr int32_t kVectorBandRows = 256;

// The mapping of the canvas onto a grid of w x h, guides left out.
TRenderParams ScaledVectorParams(const CMangaLayer& layer, int64_t w, int64_t h);
// The tiles of a grid of w x h that drawing the layer's visible objects can make, one mark for each
// tile row by row (ObjectTileMarks, vector/render_to_tiles.h); none for a layer that is not a vector
// layer of a document.
std::vector<uint8_t> VectorTileMarks(const CMangaLayer& layer, int32_t w, int32_t h);

}  // namespace tavu
