// What the undo history will keep for the snapshots a command records before it changes anything,
// found before any of them is made, so that the command is weighed with its undo step as the
// history will really hold it: a whole layer or a whole document packed tile by tile as the history
// packs them (each tile packed and forgotten, in the mode the history uses), the pixels of a
// rectangle kept unpacked where the history keeps them so. Packing holds nothing beside the packed
// stream it makes (document/tile_packer.h).
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

// A snapshot of the whole layer (kinds 4, 6, 9 and 14: PushLayer, PushLayerDelete, PushLayerMerge,
// PushLayerPair): its copy without pixels, with a vector layer's objects, and its packed tiles.
int64_t LayerSnapshotBytes(const CMangaLayer& layer);
// A snapshot of the whole document (kind 27, PushDocument): its copy without pixels with the
// canvas's own images, every layer's snapshot and every selection's packed mask.
int64_t DocumentSnapshotBytes(const CMangaEngine& doc);
// The tiles of the grid meeting the rectangle, packed in the mode (kinds 0 to 3).
int64_t PackedRectBytes(const CImageTile32& grid, const NRECT& rect, int32_t mode);
int64_t PackedRectBytes(const CImageTile8& grid, const NRECT& rect, int32_t mode);
int64_t PackedRectBytes(const CImageTile1& grid, const NRECT& rect, int32_t mode);
// The same of a raster layer's grid of its kind (layer coordinates).
int64_t LayerRectSnapshotBytes(const CMangaLayer& layer, const NRECT& rect, int32_t mode);

}  // namespace tavu
