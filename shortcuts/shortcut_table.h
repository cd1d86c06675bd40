// The shortcut table: one key (a Windows virtual-key code, 0 for none) and one Shift flag for each of the
// 53 commands. The one global instance is the live keyboard of the program: it holds the built-in keys
// from static initialisation on, takes the keys of "shortcut.xml" when the main window is created, is
// edited in place by the preferences dialog and is written back at close.
//
// Nothing is looked up by key: whoever acts on shortcuts asks, command by command, whether that
// command's key is down (IsShortcutDown). Entries are read and written in place by command id, which
// no accessor checks; every id given must lie in 0 to 52.
#pragma once

#include <cstdint>

#include "shortcuts/shortcut_commands.h"

namespace tavu {

class ShortcutTable {
public:
    // A table holding the built-in keys.
    ShortcutTable() { SetDefaults(); }

    // Every command without a key, every Shift flag false.
    void Clear();
    // Clears, then writes the built-in keys; commands without a built-in key end with key 0.
    void SetDefaults();
    // Copy all 53 keys and flags, flags of key-less entries included.
    void CopyTo(ShortcutTable& other) const;
    void CopyFrom(const ShortcutTable& other);

    // Any value is accepted; a key read from "shortcut.xml" is kept as it was written.
    int32_t key[kShortcutCount];
    // 0 or 1. A set flag means the command answers only while Shift is down, a clear one only while
    // Shift is up; it means nothing while the key is 0.
    uint8_t shift[kShortcutCount];
};

// The live table.
extern ShortcutTable gShortcutTable;

// The same operations on the live table.
void ClearShortcuts();
void ResetShortcuts();
// Snapshot of the live table, taken before the preferences dialog opens and put back unless it closes
// with OK.
void SaveShortcutsTo(ShortcutTable& snapshot);
void RestoreShortcutsFrom(const ShortcutTable& snapshot);

}  // namespace tavu
