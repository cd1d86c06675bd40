// Test support: the round-dab coverage rule written out literally, one corner and one sample at a
// time, against which the counted ranges of CRoundDabCoverage and every rasteriser built on it
// are compared.
#pragma once

#include <cmath>
#include <cstdint>

#include "image/param3.h"

namespace tavu::testing_util {

struct TLiteralDab {
    double x, y, r;
    TParam3 grid;

    int64_t T(double v) const { return int64_t(std::trunc(v)); }

    // Corners of pixel (px, py) strictly inside the circle at 1/32 pixel.
    int Corners(int32_t px, int32_t py) const {
        const int64_t X = T(32 * x), Y = T(32 * y), R = T(32 * r);
        int k = 0;
        for (int cy = 0; cy <= 32; cy += 32) {
            for (int cx = 0; cx <= 32; cx += 32) {
                const int64_t dx = 32 * int64_t(px) - X + cx, dy = 32 * int64_t(py) - Y + cy;
                k += dx * dx + dy * dy < R * R;
            }
        }
        return k;
    }

    // inside samples x 255 / samples taken.
    int Coverage(int32_t px, int32_t py) const {
        const int64_t g = grid.samples;
        const int64_t Rg = T(double(g) * r), Xg = T(double(g) * x), Yg = T(double(g) * y);
        int64_t inside = 0, taken = 0;
        for (int64_t sy = 0; sy < g; sy += grid.stepY) {
            for (int64_t sx = 0; sx < g; sx += grid.stepX) {
                const int64_t a = g * px + sx - Xg, b = g * py + sy - Yg;
                inside += a * a + b * b < Rg * Rg;
                ++taken;
            }
        }
        return int(inside * 255 / taken);
    }
};

}  // namespace tavu::testing_util
