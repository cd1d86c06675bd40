/*
 * Manages the bitmap section and copies its pixels into a 1-bit image. Create releases the old
 * section first, so after a failure the sizes are 0 and ToImage1 leaves the image alone.
 */
#include "support/image_win.h"

#include <vector>

#include "image/bit_span.h"
#include "image/image1.h"

namespace tavu {

bool CImageWin::Create(int32_t w, int32_t h) {
    Free();
    if (!section_.Create(w, h)) return false;
    width = w;
    height = h;
    bitCount = 1;
    return true;
}

void CImageWin::Free() {
    section_.Free();
    width = height = bitCount = 0;
}

void CImageWin::ToImage1(CImage1& image) {
    if (bitCount != 1 || !image.Resize(width, height)) return;
    const std::vector<uint8_t>& rows = section_.Rows();
    const int32_t stride = section_.Stride();
    const int32_t bytes = (width + 7) / 8;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom-up: with height 5, image row 0 is read from stored row 4.
        const uint8_t* row = rows.data() + int64_t(height - 1 - y) * stride;
        for (int32_t i = 0; i < bytes; ++i) {
            uint8_t b = row[i];
            ReverseBitOrder(b);
            image.SetByte(i * 8, y, b);
        }
    }
}

}  // namespace tavu
