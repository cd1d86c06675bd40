// The undo history of one document window.
//
// So far only the record makers that painting through a mask calls are here, and a step keeps its
// kind, caption, rectangle and layer index; the packed snapshots, the step budget and taking
// steps back come with the undo history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

// One undo step.
struct TUndoData {
    // 0, 1, 2: the tiles of a 32-, 8- or 1-bpp layer inside `rect`.
    uint8_t kind = 0;
    std::string caption;
    // In the layer's coordinates.
    NRECT rect;
    // The layer index (-1 when the document had none).
    int32_t value0 = 0;
};

class CMangaUndo {
public:
    std::vector<TUndoData> steps;

    // The tiles of a layer grid meeting the rectangle, recorded before they change. An empty
    // rectangle records nothing.
    void PushTiles32(CImageTile32* grid, const NRECT& rect, int32_t layerIndex, std::string caption);
    void PushTiles8(CImageTile8* grid, const NRECT& rect, int32_t layerIndex, std::string caption);
    void PushTiles1(CImageTile1* grid, const NRECT& rect, int32_t layerIndex, std::string caption);

private:
    void PushTiles(uint8_t kind, const NRECT& rect, int32_t layerIndex, std::string caption);
};

}  // namespace tavu
