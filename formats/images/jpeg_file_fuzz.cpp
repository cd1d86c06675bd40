// Fuzz target of the JPEG reader: the input is decoded as a JPEG block; libjpeg's errors must end the
// call with false, and an accepted picture is opaque.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "formats/images/jpeg_file.h"
#include "image/image32.h"
#include "image/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    std::memcpy(copy.get(), data, size);
    tavu::CImage32 image;
    if (!tavu::DecodeJpegFromMemory(image, copy.get(), int32_t(size))) return 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (image.GetPixel(x, y) >> 24 != 255) std::abort();
    return 0;
}
