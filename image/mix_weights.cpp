/*
 * Builds the three weight tables at compile time, each entry through Make, which gives the colour
 * lanes one pair and alpha its own. The header's extern declarations give the constexpr tables
 * external linkage.
 */
#include "image/mix_weights.h"

namespace tavu {

namespace {

constexpr TMixWeights Make(int src, int dst, int srcAlpha, int dstAlpha) {
    TMixWeights e{};
    for (int i = 0; i < 3; ++i) {
        e.src[i] = uint16_t(src);
        e.dst[i] = uint16_t(dst);
    }
    e.src[3] = uint16_t(srcAlpha);
    e.dst[3] = uint16_t(dstAlpha);
    return e;
}

constexpr std::array<TMixWeights, 256> BuildRoundMix() {
    std::array<TMixWeights, 256> t{};
    for (int w = 0; w < 256; ++w) t[w] = Make(w == 0 ? 0 : w == 255 ? 255 : w + 1, 255 - w, 0, 255);
    return t;
}

constexpr std::array<TMixWeights, 256> BuildLerp() {
    std::array<TMixWeights, 256> t{};
    for (int w = 0; w < 256; ++w) t[w] = Make(w, 255 - w, 0, 255);
    return t;
}

constexpr std::array<TMixWeights, 257> BuildCoverageNormal() {
    std::array<TMixWeights, 257> t{};
    t[0] = Make(0, 256, 0, 256);
    // Each pair sums to 256 to match the shift by 8: w 127 fills entry 128 with 128 | 128, so 200
    // over 100 gives 38400 >> 8 = 150.
    for (int w = 0; w < 255; ++w) t[1 + w] = Make(w + 1, 255 - w, 0, 256);
    t[256] = Make(256, 0, 256, 0);
    return t;
}

}  // namespace

// Constant data, built by the compiler: safe to use from any initialiser.
constexpr std::array<TMixWeights, 256> kRoundMixWeights = BuildRoundMix();
constexpr std::array<TMixWeights, 256> kLerpWeights = BuildLerp();
constexpr std::array<TMixWeights, 257> kCoverageNormalWeights = BuildCoverageNormal();

}  // namespace tavu
