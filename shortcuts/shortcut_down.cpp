/*
 * Tells whether a command's key is down at this moment with exactly its assigned modifiers.
 */
#include "shortcuts/shortcut_down.h"

#include "shortcuts/shortcut_table.h"
#include "support/key_down.h"

namespace tavu {

bool IsShortcutDown(int8_t id) {
    if (id < 0 || id >= kShortcutCount) return false;
    const int32_t key = gShortcutTable.key[id];
    if (key == 0) return false;
    // Must match both ways: Shift + left arrow does not also count as the plain left arrow
    // command.
    if (IsKeyDown(0x10) != (gShortcutTable.shift[id] != 0)) return false;     // Shift
    if (IsKeyDown(0x20) || IsKeyDown(0x11) || IsKeyDown(0x12)) return false;  // Space, Ctrl, Alt
    return IsKeyDown(uint16_t(uint32_t(key) & 0xFFFF));
}

}  // namespace tavu
