// Fuzz target of the BMP file reader: the input is taken as a file; an accepted one is decoded row by
// row at every depth its converters take, and every row must arrive exactly once. The pixel budget
// keeps run-length pictures small here.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/picture_limits.h"
#include "support/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    tavu::CBmpFile file;
    if (!file.Parse(copy.get(), size)) {
        if (file.Failure().empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const tavu::CDIB& dib = file.Dib();
    if (dib.width < 1 || dib.height < 1) std::abort();
    // Every row arrives once, run-length rows too.
    std::vector<uint8_t> seen(size_t(dib.height), 0);
    int64_t rows = 0;
    dib.ForEachRow32([&](int32_t y, const uint32_t*) {
        if (uint32_t(y) >= uint32_t(dib.height) || seen[size_t(y)]++) std::abort();
        ++rows;
    });
    if (rows != dib.height) std::abort();
    if (dib.IsPaletted()) dib.ForEachRowIndices([](int32_t, const uint8_t*) {});
    // A run-length stream is never read a row at a time.
    std::vector<uint32_t> row(size_t(dib.width), 0x12345678u);
    dib.DecodeRow32(0, row.data());
    if (dib.IsRunLength() && row[0] != 0x12345678u) std::abort();
    tavu::CImage1 image1;
    if (image1.Resize(dib.width, dib.height)) dib.ToImage1(image1);
    tavu::CImage8 image8;
    if (image8.Resize(dib.width, dib.height)) dib.ToImage8(image8);
    return 0;
}
