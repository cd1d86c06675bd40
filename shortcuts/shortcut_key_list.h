// Between a command's key in the live table and a position of the preferences dialog's key list:
// position 0 is "no key", positions 1 to 66 the keys of kShortcutKeyNames in their order.
#pragma once

#include <cstdint>

namespace tavu {

// The position of the command's key; 0 when it has none or one outside the list. shift receives the
// stored Shift flag, except for a command without a key, which gives false.
int GetShortcutKeyListIndex(int8_t id, bool& shift);

// Gives the command the key at the position with the flag. Position 0 clears both key and flag; a
// position outside the list stores no key, with the flag as given.
void SetShortcutKeyListIndex(int id, int position, bool shift);

}  // namespace tavu
