// The key-state table: which virtual keys are down as of the key message being handled. The layer
// writes it from every key event before any window sees the event, and clears it when the program
// loses the focus. It answers for every key, with or without a document open.
#pragma once

#include <cstdint>

namespace platform {

// True when the key is down (the high bit of GetKeyState).
bool IsVirtualKeyDown(int vk);
// GetKeyState's word: bit 15 set while down, bit 0 toggled at each press.
int16_t GetKeyState(int vk);
void SetVirtualKeyDown(int vk, bool down);
void ClearKeyStates();

}  // namespace platform
