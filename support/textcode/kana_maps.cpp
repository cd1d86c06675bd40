#include "support/textcode/kana_maps.h"

#include "support/textcode/code_tables.h"

namespace tavu::textcode {

oxel_map voiced_kana_map;
oxel_map semivoiced_kana_map;

namespace {

bool fill_kana_maps() {
    for (const kana_pair& p : voiced_kana_pairs) {
        voiced_kana_map.insert(p.key, p.value);
    }
    for (const kana_pair& p : semivoiced_kana_pairs) {
        semivoiced_kana_map.insert(p.key, p.value);
    }
    return true;
}

}  // namespace

void init_kana_maps() {
    // A function-local static is filled exactly once, also when two threads arrive together.
    static const bool filled = fill_kana_maps();
    (void)filled;
}

}  // namespace tavu::textcode
