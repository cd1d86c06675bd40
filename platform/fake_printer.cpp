/*
 * Records print jobs in memory: BeginDoc opens a job, BitBlt keeps a copy of the pixels while it
 * is open, and EndDoc closes and counts it.
 */
#include "platform/printer.h"

namespace platform {

bool FakePrinter::BeginDoc() {
    if (!beginOk || printing_) return false;
    printing_ = true;
    return true;
}

bool FakePrinter::BitBlt(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                         int64_t strideBytes) {
    if (!printing_ || pixels == nullptr || width <= 0 || height <= 0 || strideBytes < int64_t(width) * 4)
        return false;
    Blit b{x, y, width, height, {}};
    b.pixels.reserve(size_t(width) * size_t(height));
    for (int32_t row = 0; row < height; ++row) {
        // The stride is in bytes, so the step is taken on a byte pointer. Row padding is dropped,
        // leaving exactly width * height pixels in the record.
        const uint32_t* p =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + strideBytes * row);
        b.pixels.insert(b.pixels.end(), p, p + width);
    }
    blits.push_back(std::move(b));
    return true;
}

bool FakePrinter::EndDoc() {
    if (!printing_) return false;
    printing_ = false;
    ++jobs;
    return true;
}

}  // namespace platform
