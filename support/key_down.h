// The live keyboard: whether a key is down as of the key message being handled (the platform's
// GetKeyState), never the asynchronous state of the device. Engine code asks this when it changes its
// behaviour while a key is held (the axis lock of a layer drag while Shift is down).
#pragma once

#include <cstdint>

namespace tavu {

// Windows virtual-key codes of the modifiers.
constexpr int32_t kVirtualKeyShift = 0x10;
constexpr int32_t kVirtualKeyControl = 0x11;

bool IsKeyDown(int32_t virtualKey);

// None of the keys that shortcuts and temporary tools use is down: letters, the main keyboard's
// digits, Backspace, Tab, Clear, Enter, Shift, Ctrl, Alt, Esc, Space, the arrows, Insert, Delete,
// numeric-pad plus and minus, the non-convert key, Page Up, Page Down and F1 to F10.
bool NoShortcutKeyDown();

// Tests of engine code replace the keyboard with a function of their own; null restores the
// platform's key state.
void SetKeyDownSource(bool (*source)(int32_t virtualKey));

}  // namespace tavu
