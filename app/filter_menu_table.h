// The Filter menu's items and the layer depths each acts on: a table, so that the menu's opening rule
// and its tests read the same thing.
#pragma once

#include <cstdint>
#include <vector>

namespace tavu {

struct TFilterMenuRow {
    const char* item;
    bool on32;
    bool on8;
    bool on1;
    // Offered on a 32-bit layer only while nothing is selected.
    bool withoutSelection;
};

const std::vector<TFilterMenuRow>& FilterMenuRows();

// Whether the row's item acts on a layer of that kind (0 1-bit, 1 8-bit, 2 32-bit, 3 vector: none)
// with or without a selection.
bool FilterOffered(const TFilterMenuRow& row, uint8_t layerKind, bool hasSelection);

}  // namespace tavu
