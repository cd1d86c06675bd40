// The step of the anti-aliased one-pixel lines (plain images and tile grids alike): along the
// major axis from a0 to a1 (a0 <= a1), the minor position b and the opacity carried in 16.16 fixed
// point, each step covering the two pixels of the minor axis around b by its fraction. Positions
// are held in 64 bits, so ends anywhere in the 32-bit range step without overflow.
#pragma once

#include <cstdint>

namespace tavu {

// plot(major, minor, opacity): major an int32_t, minor an int64_t (it may lie beyond the target:
// the plotter skips it).
template <class TPlot>
void RampAlongMajor(int32_t a0, int32_t b0, int32_t a1, int32_t b1, int32_t op0, int32_t op1, TPlot plot) {
    const int64_t span = int64_t(a1) - a0;
    const int64_t minorStep = span == 0 ? 0 : ((int64_t(b1) - b0) * 65536) / span;
    const int64_t opacityStep = span == 0 ? 0 : ((int64_t(op1) - op0) * 65536) / span;
    int64_t b16 = int64_t(b0) * 65536;
    int64_t op16 = int64_t(op0) * 65536;
    for (int64_t k = 0; k <= span; ++k, b16 += minorStep, op16 += opacityStep) {
        const int64_t f = (b16 >> 8) & 255;
        const int64_t a = op16 >> 16;
        const int64_t minor = b16 >> 16;
        const int32_t major = int32_t(a0 + k);
        plot(major, minor, uint8_t((255 - f) * a / 255));
        plot(major, minor + 1, uint8_t(f * a / 255));
    }
}

}  // namespace tavu
