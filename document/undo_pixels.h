// The unpacked pixel copies of the records of pixels moved or copied out of a selection: the
// layer's pixels inside a rectangle taken into a grid of the rectangle's size, and put back.
#pragma once

#include "document/manga_layer.h"
#include "document/undo_data.h"
#include "image/rect.h"

namespace tavu {

// The layer's pixels inside the rectangle (layer coordinates) into the record's grid of the
// layer's depth, the rectangle's corner at (0, 0); nothing for a vector layer. False when memory
// for the grid runs out.
bool CopyLayerRectIntoRecord(CMangaLayer* layer, const NRECT& rect, TUndoData* record);

// The record's grid of the layer's depth copied whole into the layer at the rectangle's corner,
// then the layer's empty tiles freed. False when the record holds no grid of that depth.
bool CopyRecordIntoLayer(TUndoData* record, CMangaLayer* layer);

}  // namespace tavu
