// The labels under which the 53 commands are shown, in Japanese and in English, by command id. An id
// outside 0 to 52 has no label and gives the empty string.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// Shift-JIS.
std::string CommandLabelJapanese(int8_t id);
// ASCII.
std::string CommandLabelEnglish(int8_t id);

}  // namespace tavu
