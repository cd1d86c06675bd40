/*
 * Translates between keys in the live table and dialog positions by a linear search of
 * kShortcutKeyNames. Position and row differ by one: Right (0x27) is position 27, row 26.
 */
#include "shortcuts/shortcut_key_list.h"

#include "shortcuts/shortcut_key_names.h"
#include "shortcuts/shortcut_table.h"

namespace tavu {

int GetShortcutKeyListIndex(int8_t id, bool& shift) {
    shift = false;
    const int32_t key = gShortcutTable.key[id];
    if (key == 0) return 0;
    shift = gShortcutTable.shift[id] != 0;
    for (int i = 0; i < kShortcutKeyCount; ++i) {
        if (kShortcutKeyNames[i].vk == key) return i + 1;
    }
    // An unlisted key shares position 0 with no key, but shift already holds its stored flag.
    return 0;
}

void SetShortcutKeyListIndex(int id, int position, bool shift) {
    if (position == 0) {
        gShortcutTable.key[id] = 0;
        gShortcutTable.shift[id] = 0;
        return;
    }
    const bool listed = position >= 1 && position <= kShortcutKeyCount;
    gShortcutTable.key[id] = listed ? kShortcutKeyNames[position - 1].vk : 0;
    gShortcutTable.shift[id] = shift ? 1 : 0;
}

}  // namespace tavu
