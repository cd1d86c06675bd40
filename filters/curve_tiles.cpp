/*
 * Turns each curve of 256 doubles into a byte table once per call, then leaves the pixels to the
 * shared table kernels.
 */
#include "filters/curve_tiles.h"

#include <algorithm>
#include <cmath>

#include "filters/lut_tiles.h"

namespace tavu {

void BuildCurveLut(uint8_t* table, const double* curve) {
    for (int32_t i = 0; i < 256; ++i) {
        // NaN would pass through clamp and has no defined conversion to a byte, so every
        // non-finite output becomes 0, positive infinity included.
        const double v = std::isfinite(curve[i]) ? std::clamp(curve[i], 0.0, 255.0) : 0.0;
        table[i] = uint8_t(v);
    }
}

void CurveTiles32(const TFilterTarget& target, CImageTile32* grid, const double* red, const double* green,
                  const double* blue) {
    uint8_t r[256], g[256], b[256];
    BuildCurveLut(r, red);
    BuildCurveLut(g, green);
    BuildCurveLut(b, blue);
    ApplyLutTiles32(target, grid, r, g, b);
}

void CurveTiles8(const TFilterTarget& target, CImageTile8* grid, const double* curve) {
    uint8_t t[256];
    BuildCurveLut(t, curve);
    ApplyLutTiles8(target, grid, t);
}

}  // namespace tavu
