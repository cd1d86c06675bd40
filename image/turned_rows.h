// What a turned drawing from one tile grid into another is told: where each destination row
// samples the source, and how the samples are painted (CImageTile::DrawTurned).
#pragma once

#include <cstdint>

namespace tavu {

// One destination row: pixels begin .. end - 1 sample the source at the 16.16 positions
// (u + (x - begin) * du, v + (x - begin) * dv). Positions are formed only where a sample can
// touch the source, so any line may be given.
struct TTurnedRow {
    int32_t begin = 0, end = 0;
    int64_t u = 0, v = 0, du = 0, dv = 0;
};

// How non-zero samples reach the destination (a zero sample changes nothing and creates no tile):
//   32 bits: painted onto a layer that may be transparent at `opacity` (PlotPixelOnTransparent32);
//   8 bits:  stored, or with `ink` taken as the opacity of the value 255;
//   1 bit:   the pixel is set.
// Bilinear samples weight colours by alpha (1-bit grids always take the nearest pixel).
struct TTurnedPaint {
    bool bilinear = false;
    uint8_t opacity = 255;
    bool ink = false;
};

}  // namespace tavu
