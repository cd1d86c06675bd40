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

namespace {

// The command whose identifier the name is; -1 for none.
int CommandNamed(const std::string& name) {
    for (int n = 0; n < kShortcutCount; ++n)
        if (name == kShortcutCommands[n].xmlName) return n;
    return -1;
}

}  // namespace

void CommandFromXmlName(std::string name, int32_t key, bool shift) {
    // A "Data" element of a damaged or foreign file names no command; its values go nowhere rather than
    // into some command they were not meant for. The entry is found first and written after: g++ 12
    // at -O1 and above dropped a loop that wrote the table's two arrays as it compared, and with it
    // every key a file named.
    const int n = CommandNamed(name);
    if (n < 0) return;
    gShortcutTable.key[n] = key;
    gShortcutTable.shift[n] = shift ? 1 : 0;
}

}  // namespace tavu
