// Which tiles a picture's grid will keep, counted from its rows before the grid is made. A grid
// keeps no tile whose pixels are all 0 (the white of a grey or bilevel page, the clear of a picture
// with alpha), which no header tells: a reader whose picture may hold such tiles reads its rows once
// to count them, a row at a time and holding nothing of the picture, so that it is weighed at what it
// will keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/layer_memory.h"
#include "image/tile_row_writer.h"

namespace tavu {

class CTileCensus {
public:
    // A grid of width x height pixels whose tiles take tileRowBytes a row (Grid::kTileRowBytes).
    CTileCensus(int64_t width, int64_t height, size_t tileRowBytes);

    // Row y as the grid takes it: a row buffer of the grid (pixel x at x, whole tiles wide, zeros
    // past the width).
    void Row(int32_t y, const void* row);
    // The tiles of every level, as the layer made of the grid will hold them.
    TTileCounts Counts() const { return layout_.Counts(); }

private:
    int64_t across_;
    size_t tileRowBytes_;
    CTileLayout layout_;
    // Tiles of the tile row being counted found to hold a pixel: passed over for its other rows.
    std::vector<uint8_t> found_;
    int64_t foundRow_ = -1;
};

// Tells the reader's callback what the census found (TTileRowDone::TilesCounted).
void TellTilesCounted(const TTileRowDone& done, const TTileCounts& counts);

}  // namespace tavu
