// Test helpers for tile grids: flattened copies to compare against, and sparse random content
// that leaves some tiles absent, some present but all zero, and some partly written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/image_tile.h"

namespace tavu::testing_util {

// Every pixel of the grid, row by row, read through GetPixel.
template <class TGrid>
std::vector<uint32_t> FlattenGrid(const TGrid& grid) {
    std::vector<uint32_t> out(size_t(grid.width) * grid.height);
    for (uint32_t y = 0; y < grid.height; ++y)
        for (uint32_t x = 0; x < grid.width; ++x)
            out[size_t(y) * grid.width + x] = grid.GetPixel(int32_t(x), int32_t(y));
    return out;
}

// A value of the grid's depth, zero about one time in four.
template <class TGrid>
typename TGrid::Value RandomValue(std::mt19937& gen) {
    const uint32_t r = gen();
    if ((r & 3) == 0) return 0;
    if constexpr (TGrid::kIs1)
        return 1;
    else if constexpr (TGrid::kIs8)
        return uint8_t(r >> 8);
    else
        return (r >> 8 & 1) ? 0xFF000000u | (r >> 8) : (gen() & 0xFFFFFFFFu);
}

// Per tile: absent (skipped), present with zeros only, a few scattered pixels, or dense noise.
// Also writes into the parts of edge tiles that lie beyond the image, which readers must ignore.
template <class TGrid>
void FillSparseRandom(TGrid* grid, uint32_t seed) {
    std::mt19937 gen(seed);
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross; ++c) {
            const uint32_t kind = gen() % 5;
            if (kind == 0) continue;
            auto* tile = grid->GetOrCreateTile(c, r);
            if (kind == 1) continue;
            const int writes = kind == 2 ? 6 : 128 * 128;
            for (int i = 0; i < writes; ++i) {
                const int tx = kind == 2 ? int(gen() % 128) : i % 128;
                const int ty = kind == 2 ? int(gen() % 128) : i / 128;
                tile->SetPixel(tx, ty, RandomValue<TGrid>(gen));
            }
        }
}

// Same tile grid layout, same tiles present, and every byte of every present tile equal (edge parts
// beyond the image included).
template <class TGrid>
bool SameTiles(const TGrid& a, const TGrid& b) {
    if (a.tilesAcross != b.tilesAcross || a.tilesDown != b.tilesDown) return false;
    for (int32_t i = 0; i < a.tileSlots; ++i) {
        if (!a.tiles[i] != !b.tiles[i]) return false;
        if (a.tiles[i] && std::memcmp(a.tiles[i]->pixels, b.tiles[i]->pixels, TGrid::kTileBytes) != 0)
            return false;
    }
    return true;
}

// Names typed tests by the grid's depth ("Depth32", "Depth8", "Depth1").
struct DepthName {
    template <class T>
    static std::string GetName(int) {
        return "Depth" + std::to_string(T::kBitsPerPixel);
    }
};

// The grids of every depth, for typed tests over all of them, named by DepthName.
using AllTileGrids = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;

// Pixel x of a row buffer of the grid's depth (a 1-bit grid takes bit 0 of the value).
template <class TGrid>
void PutRowValue(typename TGrid::RowUnit* row, int32_t x, uint32_t value) {
    if constexpr (TGrid::kIs1) {
        const uint8_t bit = uint8_t(1u << (x & 7));
        row[x >> 3] = uint8_t((value & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
    } else {
        row[x] = typename TGrid::RowUnit(value);
    }
}

}  // namespace tavu::testing_util
