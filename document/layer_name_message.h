// The number of the catalogue text (support/message_catalogue.h) that a new layer's default name
// begins with ("Layer" in English).
#pragma once

#include <cstdint>

namespace tavu {

inline constexpr uint8_t kMsgLayer = 81;

}  // namespace tavu
