// Fuzz target of the TIFF readers: the input is taken as a file and read into the tiled planes and
// into plain images. Sizes are bounded by the data, which the pixel budget keeps small here.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "formats/images/tiff_file.h"
#include "image/image1.h"
#include "image/image8.h"
#include "image/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    tavu::CImageTile32 t32;
    tavu::CImageTile8 t8;
    tavu::CImageTile1 t1;
    int32_t dpi = 600, depth = 0;
    const bool tiles = tavu::ReadTiffData(copy.get(), size, &t32, &t8, &t1, &dpi, &depth, nullptr);
    tavu::CImage32 i32;
    tavu::CImage8 i8;
    tavu::CImage1 i1;
    int32_t dpi2 = 600, depth2 = 0;
    const bool plain = tavu::ReadTiffImageData(copy.get(), size, &i32, &i8, &i1, &dpi2, &depth2, nullptr);
    // Both readers take the same files.
    if (tiles != plain || (tiles && (depth != depth2 || dpi != dpi2 || dpi < 1))) std::abort();
    return 0;
}
