// The numbers of the catalogue texts (support/message_catalogue.h) that opening and saving a
// document of either kind share.
#pragma once

#include <cstdint>

namespace tavu {

inline constexpr uint8_t kMsgUnsupportedExt = 6;
inline constexpr uint8_t kMsgSaveFailed = 12;
inline constexpr uint8_t kMsgOpenFailed = 88;

}  // namespace tavu
