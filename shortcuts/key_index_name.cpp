/*
 * Turns the key assigned to a command in the live table into display text such as "Shift+Left".
 */
#include "shortcuts/shortcut_key_names.h"
#include "shortcuts/shortcut_table.h"

namespace tavu {

std::string KeyIndexName(int8_t id) {
    if (id < 0 || id >= kShortcutCount) return std::string();
    const int32_t vk = gShortcutTable.key[id];
    if (vk == 0) return std::string();
    std::string name;
    for (const TShortcutKeyName& row : kShortcutKeyNames) {
        if (row.vk == vk) {
            name = row.name;
            break;
        }
    }
    // A key without a row in the list leaves the name empty, so Shift alone yields "Shift+".
    if (gShortcutTable.shift[id] != 0) name.insert(0, "Shift+");
    return name;
}

}  // namespace tavu
