// Test helpers for the flood fills and mask operations: reproducible noise (the program's
// generator rule on a local state) and pixel-by-pixel comparisons of grids.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_tile.h"

namespace tavu::testing_util {

// state = state * 22695477 + 1, the upper bits drawn.
struct TLcg {
    uint32_t state;
    explicit TLcg(uint32_t seed) : state(seed) {}
    uint32_t Next() {
        state = state * 22695477u + 1u;
        return (state >> 16) & 0x7FFF;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

// The first pixel inside both grids' width x height where they differ, as "x,y: a != b"; empty
// when they agree.
template <class TGrid>
std::string FirstDifference(const TGrid& a, const TGrid& b, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.GetPixel(x, y)) +
                       " != " + std::to_string(b.GetPixel(x, y));
    return {};
}

}  // namespace tavu::testing_util
