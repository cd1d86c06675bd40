// The halftone screen of an 8-bit layer: which pixels of a density level are inked when the layer
// is shown or printed as dots or lines.
//
// What it holds now: the screen type and the cell size. The inked bits do not follow the dot or
// line shape of the type: every type answers from one ordered 8 x 8 threshold pattern laid from the
// corner of each cell.
#pragma once

#include <cstdint>

namespace tavu {

class CHalftoneData {
public:
    // 0 not set up, 1 dots, 2 horizontal lines, 3 vertical lines.
    uint8_t type = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;

    // Cell size dpi / lines (for dots divided by the square root of 2), rounded, at least 1.
    void Setup(uint8_t screenType, double lines, int32_t dpi);
    // Back to "not set up".
    void FreeCells();
    bool IsSetUp() const { return type != 0 && cellWidth > 0 && cellHeight > 0; }
    // The inked bit (0 or 1) of a density level at canvas pixel (x, y): 0 for level 0, 1 for 255.
    uint8_t GetBit(int32_t x, int32_t y, uint8_t level) const;
};

}  // namespace tavu
