// Whether the key of a command is down now on the live keyboard.
#pragma once

#include <cstdint>

namespace tavu {

// True when the command has a key, Shift is down exactly when its Shift flag is set, Space, Ctrl and
// Alt are all up, and its key is down. So no shortcut answers while Ctrl, Alt or Space is held. Only
// the keyboard is consulted, not the key of the message being handled. An id outside 0 to 52 names no
// command and answers false.
bool IsShortcutDown(int8_t id);

}  // namespace tavu
