// Fuzz target of the Radiance HDR reader: the input is taken as a file; an accepted picture is
// mapped to 32-bit colours at two exposures.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "formats/images/radiance_hdr.h"
#include "image/image32.h"
#include "image/image_f4.h"
#include "image/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    tavu::CImageF4 picture;
    if (!tavu::ReadRadianceHdrData(&picture, copy.get(), size, nullptr)) return 0;
    tavu::CImage32 image(picture.width, picture.height);
    if (!image.pixels) return 0;
    picture.ToImage32(image, 1.0, nullptr);
    picture.ToImage32(image, 200.0, nullptr);
    return 0;
}
