// The live keyboard: whether a key is down as of the key message being handled (the platform's
// GetKeyState), never the asynchronous state of the device.
#pragma once

#include <cstdint>

namespace tavu {

bool IsKeyDown(uint16_t vk);

// None of the keys that shortcuts and temporary tools use is down: letters, the main keyboard's
// digits, Backspace, Tab, Clear, Enter, Shift, Ctrl, Alt, Esc, Space, the arrows, Insert, Delete,
// numeric-pad plus and minus, the non-convert key, Page Up, Page Down and F1 to F10.
bool NoShortcutKeyDown();

}  // namespace tavu
