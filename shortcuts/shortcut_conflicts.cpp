/*
 * Goes through the pairs of commands in the live table and words a line for each two that share a
 * key and Shift flag.
 */
#include "shortcuts/shortcut_conflicts.h"

#include "image/runtime_info.h"
#include "shortcuts/command_labels.h"
#include "shortcuts/shortcut_key_names.h"
#include "shortcuts/shortcut_table.h"

namespace tavu {

bool ListShortcutConflicts(std::vector<std::string>& lines) {
    const bool japanese = GetRuntimeInfo().language == 0;
    auto label = [japanese](int id) {
        return japanese ? CommandLabelJapanese(int8_t(id)) : CommandLabelEnglish(int8_t(id));
    };
    const ShortcutTable& t = gShortcutTable;
    for (int i = 0; i < kShortcutCount; ++i) {
        if (t.key[i] == 0) continue;
        // Starting at i + 1 reports a pair once; three commands on one key still give three lines.
        for (int j = i + 1; j < kShortcutCount; ++j) {
            if (t.key[j] != t.key[i] || t.shift[j] != t.shift[i]) continue;
            lines.push_back(KeyIndexName(int8_t(j)) + " / " + label(j) + ", " + label(i));
        }
    }
    return true;
}

}  // namespace tavu
