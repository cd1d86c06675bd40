// The 66 keys a command can be given, with the names under which an assigned key is shown (the same in
// both interface languages). Their order is that of the preferences dialog's key list, where row i
// stands at position i + 1 after the entry for no key.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

constexpr int kShortcutKeyCount = 66;

struct TShortcutKeyName {
    int32_t vk;  // Windows virtual-key code
    const char* name;
};

extern const TShortcutKeyName kShortcutKeyNames[kShortcutKeyCount];

// The name of the key the live table gives the command, with "Shift+" in front when its Shift flag is
// set: "B", "Shift+Right". A command without a key gives the empty string whatever its flag; a key
// outside the 66 gives no name (only "Shift+" when the flag is set). An id outside 0 to 52 gives the
// empty string.
std::string KeyIndexName(int8_t id);

}  // namespace tavu
