// What a PSD layer will hold once it is read, found from its channel data before anything is made, so
// that a file is weighed as the document it becomes. The reader reads every layer at 32 bits, keeps
// only the tiles that show something and, reducing depth, keeps a layer of one colour at 8 bits (1 bit
// when it is opaque wherever it shows). The scan decodes the channels as the reader does, into one row
// at a time, and passes over the rest of a layer once it knows.
#pragma once

#include <cstdint>
#include <vector>

#include "document/layer_memory.h"

namespace tavu {

class CPsdInput;

struct TPsdChannel {
    int16_t id = 0;
    uint32_t length = 0;
};

struct TPsdLayerScan {
    // 32, 8 or 1.
    int bits = 32;
    // Tiles of the layer's grid whose pixels are not all transparent, at every level of the grid.
    TTileCounts tiles;
    // For a layer that moves: the same once its pixels are moved onto another grid
    // (CTileLayout::MovedCounts).
    TTileCounts moved;
    // The layer has a transparency channel: its pixels are made only in those tiles.
    bool transparency = false;
};

// The layer whose channels start at the input's position, a w x h rectangle placed at (x, y) of its
// grid of gridWidth x gridHeight: the depth it is kept at (grey: one colour channel; ignoreColour:
// every colour becomes black ink) and the tiles it keeps. The input is left after the layer's
// channels. False, the answer left at 32 bits and every tile the rectangle touches, for data the
// scan cannot follow (the read proper then says what is wrong). With moves, the layer is then moved
// onto another grid.
bool ScanPsdLayer(CPsdInput* in, const std::vector<TPsdChannel>& channels, int32_t w, int32_t h, int32_t x, int32_t y,
                  int32_t gridWidth, int32_t gridHeight, bool grey, bool ignoreColour, bool moves,
                  TPsdLayerScan* scan);

}  // namespace tavu
