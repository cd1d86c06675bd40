// Merging two layers of one colour-changing blend mode ("mul", "add" or "inverse") into one
// layer of that mode that changes the picture beneath exactly as the pair did.
//
// A pixel of such a layer acts on each colour channel of the picture by itself: multiply scales
// it by a factor, add raises it, inverse pulls it towards its opposite. Two layers acting one
// after the other are again one action of the same kind, and it is written back as a pixel whose
// effect at full opacity is the pair's: its alpha is at least the union of the two weights (more
// where the combined effect needs more than that to be expressed).
#pragma once

#include <cstdint>

namespace tavu {

// Blend modes of the layer record.
constexpr uint8_t kLayerModeNormal = 0;
constexpr uint8_t kLayerModeMul = 1;
constexpr uint8_t kLayerModeAdd = 2;
constexpr uint8_t kLayerModeInverse = 3;

// The 32-bit pixel that, drawn at opacity 255, acts like `lower` (at opacity 255) followed by
// `upper` at upperOpacity. Any other mode answers `lower`.
uint32_t MergeModePixel32(uint8_t mode, uint32_t lower, uint32_t upper, uint8_t upperOpacity);

// The same for the levels of two 8-bit layers drawn in one colour; darkness is the colour's
// strongest effect (1 - its darkest channel / 255), which decides how the two levels combine
// for multiply and inverse.
uint8_t MergeModeLevel8(uint8_t mode, uint8_t lower, uint8_t upper, uint8_t upperOpacity, double darkness);

// A 32-bit pixel or a level of a layer at opacity a, as the same effect at opacity 255.
uint32_t BakeOpacity32(uint32_t pixel, uint8_t opacity);
uint8_t BakeOpacity8(uint8_t level, uint8_t opacity);

}  // namespace tavu
