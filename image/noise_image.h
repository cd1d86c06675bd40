// The global 512 x 512 image of random bytes that dithered dabs and view drawing compare their
// alpha against: a pixel is drawn at full strength where the noise byte under it does not exceed
// its alpha, so a faint dab becomes a sparse, stable scatter of pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavu {

constexpr int32_t kNoiseImageSide = 512;

namespace detail {
// The bytes, row by row. They hold the pattern of seed 1 from the start (constant data), so a
// read never sees an unfilled image, even before InitNoiseImage or during static set-up.
extern std::array<uint8_t, size_t(kNoiseImageSide) * kNoiseImageSide> g_noiseImage;
}  // namespace detail

// Refills the image from the program's generator seeded with the millisecond clock (this moves
// the shared generator). Every new input controller calls it.
void InitNoiseImage();
// The same from a given seed, so that tests and previews can repeat a pattern.
void InitNoiseImageWithSeed(uint32_t seed);

// The byte at (x & 511, y & 511): any coordinates wrap, negative ones included.
inline uint8_t GetNoisePixel(int32_t x, int32_t y) {
    return detail::g_noiseImage[(uint32_t(y) & 511u) * 512u + (uint32_t(x) & 511u)];
}

}  // namespace tavu
