// Whether a key is held, asked by engine code that changes its behaviour while a modifier is down
// (the axis lock of a layer drag while Shift is held). The engine does not see the toolkit: the
// platform layer installs the source of the answers when the program starts.
#pragma once

#include <cstdint>

namespace tavu {

// Windows virtual-key codes of the modifiers.
constexpr int32_t kVirtualKeyShift = 0x10;
constexpr int32_t kVirtualKeyControl = 0x11;

// True while the key is down. Without an installed source every key reads as up.
bool IsKeyDown(int32_t virtualKey);

// Installs the function that answers IsKeyDown; null restores "every key up".
void SetKeyDownSource(bool (*source)(int32_t virtualKey));

}  // namespace tavu
