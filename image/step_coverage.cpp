/*
 * Clears and counts the sub-position marks; coverage is recounted from the slots at each query, so
 * callers may write them directly.
 */
#include "image/step_coverage.h"

#include <cstring>

namespace tavu {

namespace {

// Any nonzero value counts once, however often its slot was reached.
int32_t CountSet(const uint8_t* slots) {
    int32_t n = 0;
    for (int32_t i = 0; i < TStepCoverage::kSlots; ++i) n += slots[i] != 0;
    return n;
}

}  // namespace

void TStepCoverage::Reset() {
    // The threshold is left alone, so a caller's setting outlasts Reset.
    column = row = lastX = lastY = kUnset;
    ClearColumnSlots();
    ClearRowSlots();
}

void TStepCoverage::ClearColumnSlots() {
    std::memset(columnSlots, 0, sizeof(columnSlots));
}

void TStepCoverage::ClearRowSlots() {
    std::memset(rowSlots, 0, sizeof(rowSlots));
}

bool TStepCoverage::ColumnCovered() const {
    return CountSet(columnSlots) >= threshold;
}

bool TStepCoverage::RowCovered() const {
    return CountSet(rowSlots) >= threshold;
}

}  // namespace tavu
