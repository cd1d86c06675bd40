// Sub-pixel coverage counter for thin lines stepped in fractions of a pixel: a pixel is drawn
// once enough of its 20 sub-positions have been reached.
#pragma once

#include <cstdint>

namespace tavu {

struct TStepCoverage {
    static constexpr int32_t kSlots = 20;
    static constexpr int32_t kUnset = -99999;

    uint8_t columnSlots[kSlots];
    uint8_t rowSlots[kSlots];
    int32_t column;
    int32_t row;
    // How many of the sub-positions must be reached before a pixel counts as covered.
    int32_t threshold;
    // The pixel drawn last, so that it is not drawn twice.
    int32_t lastX;
    int32_t lastY;

    TStepCoverage() {
        Reset();
        threshold = 1;
    }
    void Reset();
    void ClearColumnSlots();
    void ClearRowSlots();
    bool ColumnCovered() const;
    bool RowCovered() const;
};

}  // namespace tavu
