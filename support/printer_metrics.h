// The page geometry of the current printer in device pixels, inches and centimetres, as the print
// options dialog shows it and the print command places the picture by it.
#pragma once

#include <cstdint>

namespace platform {
class Printer;
}

namespace tavu {

struct TPrinterMetrics {
    int32_t dpiX = 0, dpiY = 0;
    int32_t widthPx = 0, heightPx = 0;  // the paper
    double widthIn = 0, heightIn = 0;
    double widthCm = 0, heightCm = 0;
    int32_t offsetXPx = 0, offsetYPx = 0;  // unprintable margin at the left and top
    double offsetXIn = 0, offsetYIn = 0;
    double offsetXCm = 0, offsetYCm = 0;
    // The printable area, taking the right and bottom margins as equal to the left and top ones.
    int32_t printableWidthPx = 0, printableHeightPx = 0;
    double printableWidthIn = 0, printableHeightIn = 0;
    double printableWidthCm = 0, printableHeightCm = 0;
};

// Fills every field from the printer's device capabilities. A printer that cannot report them, or
// reports a resolution that is not positive, answers false and leaves every field 0, so no caller
// divides by the resolution.
bool GetPrinterMetrics(platform::Printer& printer, TPrinterMetrics* metrics);

}  // namespace tavu
