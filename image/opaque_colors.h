// Opaque colours as the pictures hold them (0xAARRGGBB), for what the views and panels draw.
#pragma once

#include <cstdint>

namespace tavu {

inline constexpr uint32_t kBlack = 0xFF000000u;
inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kGrey = 0xFF808080u;
inline constexpr uint32_t kRed = 0xFFFF0000u;
inline constexpr uint32_t kBlue = 0xFF0000FFu;

}  // namespace tavu
