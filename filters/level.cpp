/*
 * Turns level settings into 256-entry tables and lets the table filters apply them, so the power
 * function runs 256 times per table and not once per pixel.
 */
#include "filters/level.h"

#include <algorithm>
#include <cmath>

#include "filters/lut_tiles.h"

namespace tavu {

namespace {

constexpr double kSmallestGamma = 0.01;

}  // namespace

void BuildLevelLut(uint8_t* table, const TLevelParams& p) {
    const double low = p.inputLow, high = p.inputHigh;
    const double outLow = std::clamp(p.outputLow, 0, 255), outHigh = std::clamp(p.outputHigh, 0, 255);
    // Infinity also falls back to the smallest gamma, which keeps the exponent 1 / gamma at 100 or
    // less.
    const double gamma = std::isfinite(p.gamma) && p.gamma > kSmallestGamma ? p.gamma : kSmallestGamma;
    for (int32_t i = 0; i < 256; ++i) {
        double c = i;
        if (c < low) c = low;
        if (c > high) c = high;
        double n;
        // After both clamps n lies in 0 to 1. With input 50 to 200, gamma 2 and output 0 to 255,
        // entry 125 has n = 0.5, e = 0.707 and becomes 180.
        if (high != low) n = (c - low) / (high - low);
        else n = i >= high ? 1.0 : 0.0;
        const double e = std::pow(n, 1.0 / gamma);
        const double v = outLow + (outHigh - outLow) * e;
        table[i] = uint8_t(std::clamp(int32_t(v), 0, 255));
    }
}

void LevelTiles32(const TFilterTarget& target, CImageTile32* grid, const TLevelParams& red,
                  const TLevelParams& green, const TLevelParams& blue) {
    uint8_t r[256], g[256], b[256];
    BuildLevelLut(r, red);
    BuildLevelLut(g, green);
    BuildLevelLut(b, blue);
    ApplyLutTiles32(target, grid, r, g, b);
}

void LevelTiles8(const TFilterTarget& target, CImageTile8* grid, const TLevelParams& params) {
    uint8_t t[256];
    BuildLevelLut(t, params);
    ApplyLutTiles8(target, grid, t);
}

}  // namespace tavu
