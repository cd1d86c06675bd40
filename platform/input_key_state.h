// The key-state table: which virtual keys are down as of the key message being handled. The layer
// writes it from every key event before any window sees the event, and clears it when the program
// loses the focus. It answers for every key, with or without a document open.
//
// A key whose press went to a menu (a letter that chooses an item, an arrow that moves through the
// items) is the menu's: until it is released the table answers it as up, so that nothing that polls
// the keys (the tools' shortcuts, the held-key questions of the canvas) takes it for a press of its
// own while the menu, or what the menu's item opened, still has it. The key held on stays the menu's
// through the presses the keyboard repeats and through a clearing of the table (a window of the
// program activated meanwhile); a new press of it outside a menu is the program's again.
#pragma once

#include <cstdint>

namespace platform {

// True when the key is down and no menu took it (the high bit of GetKeyState).
bool IsVirtualKeyDown(int vk);
// True when the key is down on the keyboard, whoever took its press.
bool IsVirtualKeyHeld(int vk);
// GetKeyState's word: bit 15 set while down (and not a menu's), bit 0 toggled at each press.
int16_t GetKeyState(int vk);
// A release also ends what a menu took of the key.
void SetVirtualKeyDown(int vk, bool down);
// Whether the key, pressed now, went to a menu (see above).
void SetVirtualKeyTakenByMenu(int vk, bool taken);
bool IsVirtualKeyTakenByMenu(int vk);
// Every key up; what menus took stays theirs until released or pressed anew.
void ClearKeyStates();

}  // namespace platform
