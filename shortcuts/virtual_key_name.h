// The name of any virtual key as the program shows it to the user ("Space", "Alt", "F24", "無変換"),
// the same in both interface languages. Separate from the names of assignable keys, which differ for a
// few keys (0x08 is "BackSpace" here and "Back" there).
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// The Shift-JIS name of the code; the empty string for a code without a name. The whole 16-bit code
// counts: 0x0141 has no name.
std::string VirtualKeyName(uint16_t code);

}  // namespace tavu
