#include "document/halftone_data.h"

#include <cmath>

namespace tavu {

namespace {

// Ordered-dither thresholds 0..63.
constexpr uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},    {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21},
};

// Non-negative remainder, for pixels left of or above the layer origin.
int32_t Wrap(int32_t v, int32_t n) {
    const int32_t r = v % n;
    return r < 0 ? r + n : r;
}

}  // namespace

void CHalftoneData::Setup(uint8_t screenType, double lines, int32_t dpi) {
    type = screenType;
    double cell = lines > 0 ? double(dpi) / lines : 1.0;
    if (screenType == 1) cell /= std::sqrt(2.0);
    const double rounded = std::floor(cell + 0.5);
    const int32_t size = rounded >= 1 && rounded < 1e6 ? int32_t(rounded) : 1;
    cellWidth = size;
    cellHeight = size;
}

void CHalftoneData::FreeCells() {
    type = 0;
    cellWidth = 0;
    cellHeight = 0;
}

uint8_t CHalftoneData::GetBit(int32_t x, int32_t y, uint8_t level) const {
    if (level == 0) return 0;
    if (level == 255) return 1;
    const int32_t cx = cellWidth > 0 ? Wrap(x, cellWidth) : x;
    const int32_t cy = cellHeight > 0 ? Wrap(y, cellHeight) : y;
    return uint32_t(level) * 64 / 255 > kBayer8[cy & 7][cx & 7] ? 1 : 0;
}

}  // namespace tavu
