// The main window's menu tree as data: every item with its name, its caption as the form holds it
// (Japanese, UTF-8 here) and its fixed shortcut. Level 0 items are the menu bar's menus, level 1
// their items, level 2 the items of a submenu. A caption "-" is a separator.
#pragma once

#include <cstdint>
#include <vector>

namespace tavu {

struct TMenuRow {
    uint8_t level;
    const char* name;
    const char* caption;
    uint16_t shortcut;
};

const std::vector<TMenuRow>& MainMenuRows();

}  // namespace tavu
