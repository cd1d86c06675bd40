/*
 * Fills, empties and copies the arrays of keys and flags; the free functions apply the same
 * operations to the one live table. A snapshot is a full copy, so later edits of the live table do
 * not reach it.
 */
#include "shortcuts/shortcut_table.h"

#include <algorithm>
#include <iterator>

namespace tavu {

ShortcutTable gShortcutTable;

void ShortcutTable::Clear() {
    std::fill(std::begin(key), std::end(key), 0);
    std::fill(std::begin(shift), std::end(shift), uint8_t(0));
}

void ShortcutTable::SetDefaults() {
    // The loop below overwrites both arrays in full, so no earlier entry survives.
    Clear();
    for (int id = 0; id < kShortcutCount; ++id) {
        key[id] = kShortcutCommands[id].defaultKey;
        shift[id] = kShortcutCommands[id].defaultShift ? 1 : 0;
    }
}

// Delegates to CopyFrom with the roles swapped, so both directions share one copying routine.
void ShortcutTable::CopyTo(ShortcutTable& other) const {
    other.CopyFrom(*this);
}

void ShortcutTable::CopyFrom(const ShortcutTable& other) {
    std::copy(std::begin(other.key), std::end(other.key), std::begin(key));
    std::copy(std::begin(other.shift), std::end(other.shift), std::begin(shift));
}

void ClearShortcuts() {
    gShortcutTable.Clear();
}

void ResetShortcuts() {
    gShortcutTable.SetDefaults();
}

void SaveShortcutsTo(ShortcutTable& snapshot) {
    gShortcutTable.CopyTo(snapshot);
}

void RestoreShortcutsFrom(const ShortcutTable& snapshot) {
    gShortcutTable.CopyFrom(snapshot);
}

}  // namespace tavu
