// A 1-bit bitmap section with its own memory device context, palette {black, white}: text balloons
// draw their text into it in white on black and copy the result into a 1-bit image.
#pragma once

#include <cstdint>

#include "platform/gdi_mono_dib_section.h"

namespace tavu {

class CImage1;

class CImageWin {
public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;

    CImageWin() = default;
    ~CImageWin() { Free(); }
    CImageWin(const CImageWin&) = delete;
    CImageWin& operator=(const CImageWin&) = delete;

    // A new section of that size, every pixel 0 (black); false when it cannot be made.
    bool Create(int32_t w, int32_t h);
    void Free();
    bool Created() const { return section_.Created(); }
    // The memory device context to draw into; null before Create.
    platform::TDeviceContext* GetDC() { return section_.DC(); }
    // Sizes the image to the section and copies its rows top-down with the bit order turned; what
    // was drawn in white (entry 1) becomes pixels 1.
    void ToImage1(CImage1& image);

private:
    platform::TMonoDibSection section_;
};

}  // namespace tavu
