// A 1-bit DIB section for text rasters: drawn into through its device context (text white on black,
// without anti-aliasing) and read back as DIB rows: bottom-up, leftmost pixel in the most significant
// bit, rows padded to 4 bytes, palette {black, white}.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi_device_context.h"

namespace platform {

class TMonoDibSection {
public:
    TMonoDibSection();
    ~TMonoDibSection();
    // A new section of that size, cleared to black; false when it cannot be made.
    bool Create(int width, int height);
    void Free();
    bool Created() const { return dc_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return ((width_ + 31) / 32) * 4; }
    TDeviceContext* DC() { return dc_.get(); }
    // The rows in DIB order (a pixel is 1 where its drawn luminance is at least 128).
    const std::vector<uint8_t>& Rows();

private:
    struct Data;
    std::unique_ptr<Data> data_;
    std::unique_ptr<TDeviceContext> dc_;
    std::vector<uint8_t> rows_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
