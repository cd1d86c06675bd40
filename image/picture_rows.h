// Rows of decoded pictures turned into the program's 0xAARRGGBB pixels. The scalar code is the rule;
// the AVX2 path gives the same pixels faster where the processor has it (image/simd_level.h).
#pragma once

#include <cstdint>

namespace tavu {

// w pixels of red, green, blue bytes into opaque pixels.
void RgbToPixels(const uint8_t* rgb, int32_t w, uint32_t* out);
// w pixels of red, green, blue, alpha bytes into pixels.
void RgbaToPixels(const uint8_t* rgba, int32_t w, uint32_t* out);

}  // namespace tavu
