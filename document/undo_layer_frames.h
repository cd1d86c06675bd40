// The grid frames that the move records keep of the layers they move. Moving a raster layer
// re-frames its grid in 128-pixel steps around the moved content, so moving it back alone can
// leave the grid at another position and size than before; the pixel records made before the
// move keep layer coordinates and would then land beside their place. Undoing a move therefore
// puts every moved raster layer's grid back into exactly the frame it had.
//
// "Move Layer" records keep their layer's frame in `rect`. "Move Layers" records keep their list
// of layer indices in `indices` as before, followed by the frame of each listed layer (x, y,
// width, height; zeros for a vector layer), with the length of the list in `value0`. A record
// without frames is taken back by the reverse move alone.
#pragma once

#include <cstdint>
#include <vector>

#include "document/undo_data.h"
#include "image/rect.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

// "Move Layers": the list and the current frame of each listed layer that exists.
void StoreMovedLayers(TUndoData* record, const CMangaEngine* document,
                      const std::vector<int32_t>& layerIndices);
// "Move Layers": the number of listed layer indices at the front of `indices`.
int32_t MovedLayerCount(const TUndoData& record);
// The frame the i-th moved layer had before the move ("Move Layer": the one layer); empty when the
// record holds none for it.
NRECT MovedLayerFrame(const TUndoData& record, int32_t i);

// Takes back a move of (dx, dy) from the layer: the reverse move, then the grid back into the
// frame it had when the frame is known and holds the content.
void MoveLayerBack(CMangaLayer* layer, int32_t dx, int32_t dy, const NRECT& frame);

}  // namespace tavu
