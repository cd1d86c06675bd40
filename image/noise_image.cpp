#include "image/noise_image.h"

#include "image/random.h"
#include "image/time_ms.h"

namespace tavu {

namespace {

constexpr size_t kNoiseBytes = size_t(kNoiseImageSide) * kNoiseImageSide;

// The program generator's rule (image/random.h) run at compile time on a state of its own.
constexpr std::array<uint8_t, kNoiseBytes> MakeNoise(uint32_t seed) {
    std::array<uint8_t, kNoiseBytes> bytes{};
    uint32_t state = seed * 22695477u + 1u;  // seeding draws once
    for (uint8_t& b : bytes) {
        state = state * 22695477u + 1u;
        b = uint8_t((state >> 16) & 0x7FFF);
    }
    return bytes;
}

}  // namespace

namespace detail {
constinit std::array<uint8_t, kNoiseBytes> g_noiseImage = MakeNoise(1);
}  // namespace detail

void InitNoiseImageWithSeed(uint32_t seed) {
    SeedRandom(seed);
    for (uint8_t& b : detail::g_noiseImage) b = uint8_t(DrawRandom());
}

void InitNoiseImage() {
    InitNoiseImageWithSeed(GetTimeMs());
}

}  // namespace tavu
