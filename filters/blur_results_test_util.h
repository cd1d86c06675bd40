// What the pinned-result tests of the line blurs and the noise share: painted grids with absent
// tiles, ragged edges, transparent and translucent pixels; a selection mask with its own gaps; a
// hash of a grid's pixels and of which tiles it holds; and the runs every kernel must give alike
// (the plain and the vector computations, one thread and several).
#pragma once

#include <cstdint>

#include "filters/parallel_bands.h"
#include "image/image_tile.h"
#include "image/runtime_info.h"
#include "image/simd_level.h"

namespace tavu::testing_util {

inline uint32_t PaintValue(uint32_t* state) {
    *state = *state * 22695477u + 1u;
    return *state >> 8;
}

// 333 x 290: three tiles across and three down, the last ones partly outside; tile (1, 1) absent
// and tile (2, 0) holding only transparent pixels. Blocks of opaque, translucent and transparent
// (with colour left in them) pixels over varied colours.
inline void PaintBlurGrid(CImageTile32* g, uint32_t seed) {
    g->Resize(333, 290);
    uint32_t state = seed;
    for (int32_t y = 0; y < 290; ++y)
        for (int32_t x = 0; x < 333; ++x) {
            const uint32_t v = PaintValue(&state);
            if (x / 128 == 1 && y / 128 == 1) continue;
            uint32_t alpha = ((x / 7 + y / 5) % 4 == 0) ? (v >> 16) & 0xFF : ((x / 17 + y / 13) % 5 == 0) ? 0 : 0xFF;
            if (x / 128 == 2 && y / 128 == 0) alpha = 0;
            const uint32_t colour = (x / 40 + y / 30) % 3 == 0 ? 0x00F0E0D0u : (v & 0xFFFFFF);
            const uint32_t c = alpha << 24 | colour;
            if (c) g->SetPixel(x, y, c);
            else g->GetOrCreateTile(x / 128, y / 128);
        }
}

inline void PaintBlurGrid(CImageTile8* g, uint32_t seed) {
    g->Resize(333, 290);
    uint32_t state = seed;
    for (int32_t y = 0; y < 290; ++y)
        for (int32_t x = 0; x < 333; ++x) {
            const uint32_t v = PaintValue(&state);
            if (x / 128 == 1 && y / 128 == 1) continue;
            const uint8_t value = (x / 11 + y / 9) % 3 == 0 ? uint8_t(v >> 4) : (x / 19) % 2 ? 255 : 0;
            if (value) g->SetPixel(x, y, value);
            else g->GetOrCreateTile(x / 128, y / 128);
        }
}

// A mask a little larger than the grids, its tile (0, 1) absent, with full, empty and partial values.
inline void PaintBlurMask(CImageTile8* mask) {
    mask->Resize(360, 300);
    uint32_t state = 99;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 360; ++x) {
            const uint32_t v = PaintValue(&state);
            if (x / 128 == 0 && y / 128 == 1) continue;
            const uint8_t m = (x / 23 + y / 17) % 3 == 0 ? 255 : (x / 31) % 2 ? uint8_t(v) : 0;
            if (m) mask->SetPixel(x, y, m);
        }
}

// FNV-1a over every pixel and over which tiles are present.
template <class TGrid>
uint64_t GridHash(const TGrid& g) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(uint64_t(g.width) << 32 | g.height);
    for (int32_t r = 0; r < g.tilesDown; ++r)
        for (int32_t c = 0; c < g.tilesAcross; ++c) mix(g.GetTile(c, r) ? 1 : 2);
    for (int32_t y = 0; y < int32_t(g.height); ++y)
        for (int32_t x = 0; x < int32_t(g.width); ++x) mix(g.GetPixel(x, y));
    return h;
}

// The runs each pinned case is checked at: every vector level this processor has with the plain
// and the vector blend computations, on one thread and on three.
struct TKernelRun {
    int32_t simd;
    int32_t threads;
};

inline const TKernelRun kKernelRuns[] = {{0, 1}, {1, 3}, {2, 1}, {2, 3}};

inline void ApplyKernelRun(const TKernelRun& run) {
    SetSimdLevelForTesting(TSimdLevel(run.simd));
    SetBlendCpuLevelForTesting(run.simd == 0 ? 0 : 3);
    SetFilterThreadCount(run.threads);
}

inline void EndKernelRuns() {
    SetSimdLevelForTesting(TSimdLevel::Avx2);
    SetBlendCpuLevelForTesting(3);
    SetFilterThreadCount(0);
}

}  // namespace tavu::testing_util
