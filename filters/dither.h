// The program-wide binarisation: how a grey level becomes set or clear bits when it is drawn into a
// 1-bit layer or previewed for one.
#pragma once

#include <cstdint>
#include <functional>

#include "document/halftone_data.h"

namespace tavu {

class CMangaSystem;

class CDither {
public:
    // 0 halftone dots, 1 threshold 128, 2 Bayer 4 x 4, 3 horizontal lines, 4 vertical lines.
    static constexpr int32_t kHalftone = 0;
    static constexpr int32_t kThreshold = 1;
    static constexpr int32_t kBayer4 = 2;
    static constexpr int32_t kHorizontalLines = 3;
    static constexpr int32_t kVerticalLines = 4;
    static constexpr int32_t kDefaultLines = 60;

    CDither() { SetScreen(kDefaultLines, 600); }

    int32_t GetStyle() const { return style; }
    int32_t GetLines() const { return lines; }
    int32_t GetDpi() const { return dpi; }
    // Styles outside 0..4 fall back to the threshold.
    void SetStyle(int32_t value) { style = value >= kHalftone && value <= kVerticalLines ? value : kThreshold; }
    // The dot screen of the halftone style: lines per inch at the target's resolution (each at least 1).
    void SetScreen(int32_t lineCount, int32_t resolution);

    // True when the binarised pixel at (x, y) of the level is set (black).
    bool Threshold(int32_t x, int32_t y, uint8_t level) const;

private:
    int32_t style = kHalftone;
    int32_t lines = kDefaultLines;
    int32_t dpi = 600;
    CHalftoneData screen;
};

// The settings record's binarisation as a bit function for fills into 1-bit layers (1 set, 0 clear);
// empty without a record.
std::function<uint8_t(int32_t x, int32_t y, uint8_t level)> DitherFunction(const CMangaSystem* settings);

// The binarisation the settings record describes, and the record taking a binarisation's values.
CDither DitherFromSettings(const CMangaSystem& settings);
void StoreDither(CMangaSystem* settings, const CDither& dither);

}  // namespace tavu
