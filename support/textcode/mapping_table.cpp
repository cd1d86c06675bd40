/*
 * Counts a table's mapped codes by looking up all 65,536, since stored blocks may be shared.
 */
#include "support/textcode/mapping_table.h"

namespace tavu::textcode {

int count_entries(const mapping_table& table) {
    int count = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        if (table.lookup(code) != 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace tavu::textcode
