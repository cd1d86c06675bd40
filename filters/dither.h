// The program-wide binarisation: how an 8-bit level (the amount of ink) becomes a set or clear bit
// at a canvas position when a gradient or a texture is drawn into a 1-bit layer or previewed for
// one. A set bit is ink.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/halftone_data.h"

namespace tavu {

class CMangaSystem;

class CDither {
public:
    // 0 halftone dots, 1 threshold 128, 2 ordered 4 x 4, 3 horizontal lines, 4 vertical lines.
    static constexpr int32_t kHalftone = 0;
    static constexpr int32_t kThreshold = 1;
    static constexpr int32_t kBayer4 = 2;
    static constexpr int32_t kHorizontalLines = 3;
    static constexpr int32_t kVerticalLines = 4;
    static constexpr int32_t kDefaultLines = 60;
    // The line counts and resolutions a screen is built for; others are refused and the old
    // setting stays.
    static constexpr int32_t kMinLines = 1;
    static constexpr int32_t kMaxLines = 1000;
    static constexpr int32_t kMinDpi = 1;
    static constexpr int32_t kMaxDpi = 10000;

    int32_t matrixSize = 0;
    int8_t style = 0;
    // matrixSize x matrixSize thresholds, row-major.
    std::vector<int32_t> matrix;
    CHalftoneData halftone;
    int32_t lines = kDefaultLines;
    int32_t dpi = 600;

    // The dot screen of 60 lines at 600 dpi.
    CDither() { SetStyle(kHalftone); }

    int32_t GetStyle() const { return style; }
    int32_t GetLines() const { return lines; }
    int32_t GetDpi() const { return dpi; }

    // Resizes the matrix, new entries 0.
    void SetMatrixSize(int32_t n);
    // Ignored outside the matrix.
    void SetMatrixEntry(int32_t x, int32_t y, uint8_t value);
    // Stores the screen's line count and resolution (builds nothing). False, keeping both, when
    // either lies outside its range.
    bool SetScreen(int32_t lineCount, int32_t resolution);
    // Style 0 rebuilds the dot screen for the stored lines and dpi; 2 to 4 fill their matrix; 1
    // needs nothing. Styles outside 0 to 4 count as 1.
    void SetStyle(int32_t value);

    // True when the level at (x, y) gives a set bit. Positions left of or above 0 wrap into the
    // matrix like the others.
    bool Threshold(int32_t x, int32_t y, uint8_t level) const;
};

// The binarisation the settings record asks for. The record keeps only the style, the line count
// and the resolution; the built screen is kept here and rebuilt only when one of them changes.
CDither ProgramDither(const CMangaSystem& settings);
// The record takes the binarisation's style, lines and dpi.
void StoreDither(CMangaSystem* settings, const CDither& dither);
// A fresh binarisation from the record's values (for the dialogs' previews).
CDither DitherFromSettings(const CMangaSystem& settings);

// The settings record's binarisation as a bit function for fills into 1-bit layers (1 set, 0
// clear); empty without a record.
std::function<uint8_t(int32_t x, int32_t y, uint8_t level)> DitherFunction(const CMangaSystem* settings);

}  // namespace tavu
