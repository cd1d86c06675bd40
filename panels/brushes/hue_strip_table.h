// The colour window's hue strip: 128 rows from red at the top through magenta, blue, cyan, green and
// yellow back towards red, each channel easing in and out between the corners of the colour cube.
#pragma once

#include <cstdint>

namespace tavu {

inline constexpr int32_t kHueStripRows = 128;
// 0xRRGGBB of each row, row 0 first.
extern const uint32_t kHueStripColors[kHueStripRows];

// The hue marker, 5 x 7 pixels: a triangle pointing left, black outline, white inside, on key blue.
inline constexpr int32_t kHueMarkerWidth = 5;
inline constexpr int32_t kHueMarkerHeight = 7;
extern const char* const kHueMarkerRows[kHueMarkerHeight];

}  // namespace tavu
