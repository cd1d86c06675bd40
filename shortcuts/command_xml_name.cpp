#include "shortcuts/command_xml_name.h"

#include <algorithm>

#include "shortcuts/shortcut_table.h"

namespace tavu {

std::string CommandXmlName(int8_t id, int32_t& key, bool& shift) {
    const int n = std::clamp<int>(id, 0, kShortcutCount - 1);
    key = gShortcutTable.key[n];
    shift = gShortcutTable.shift[n] != 0;
    return kShortcutCommands[n].xmlName;
}

void CommandFromXmlName(std::string name, int32_t key, bool shift) {
    // A "Data" element of a damaged or foreign file names no command; its values go nowhere rather than
    // into some command they were not meant for.
    for (int n = 0; n < kShortcutCount; ++n) {
        if (name == kShortcutCommands[n].xmlName) {
            gShortcutTable.key[n] = key;
            gShortcutTable.shift[n] = shift ? 1 : 0;
        }
    }
}

}  // namespace tavu
