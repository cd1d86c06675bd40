// The slots of the virtual-key names as they stand in the source (UTF-8). Only VirtualKeyName reads them.
#pragma once

namespace tavu {

// Codes 0x00 to 0xB7 have a slot; every higher code is nameless.
constexpr int kVirtualKeyNameSlots = 0xB8;

extern const char8_t* const kVirtualKeyNames[kVirtualKeyNameSlots];

}  // namespace tavu
