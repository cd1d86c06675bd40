// Per-pixel weight pairs for the SSE2 row kernels: for a weight w (0..255) the four 16-bit lanes
// that multiply the source pixel and the four that multiply the destination pixel, lane order
// B, G, R, A. Looking a pixel's pair up replaces the compares and selects that the edge cases of
// each blend would otherwise need: the lanes already hold them.
#pragma once

#include <array>
#include <cstdint>

namespace tavu {

struct alignas(16) TMixWeights {
    uint16_t src[4];
    uint16_t dst[4];
};

// floor((s*src + d*dst + 1) / 255): the normal blend onto an opaque destination. w 0 keeps the
// destination (0 | 255), w 255 takes the source colour (255 | 0), any other w mixes (w+1 | 255-w);
// the alpha lane keeps the destination alpha (0 | 255).
extern const std::array<TMixWeights, 256> kRoundMixWeights;

// floor((s*src + d*dst) / 255): linear mix (w | 255-w), destination alpha kept (0 | 255).
extern const std::array<TMixWeights, 256> kLerpWeights;

// (s*src + d*dst) >> 8: BlendPixelNormal painting a colour by coverage. Entry 0 leaves the
// destination (0 | 256); entry 1 + w for w below 255 mixes (w+1 | 255-w) and keeps the destination
// alpha (0 | 256); entry 256 stores the whole colour (256 | 0).
extern const std::array<TMixWeights, 257> kCoverageNormalWeights;

}  // namespace tavu
