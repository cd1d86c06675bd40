// Fuzz target of the PNG reader: the input is taken as a file, opened through a memory stream and
// read by each row transfer in turn. libpng's errors must end each call with false, never the program.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/images/png_file.h"
#include "image/picture_limits.h"

namespace {

std::FILE* Open(const uint8_t* data, size_t size) { return fmemopen(const_cast<uint8_t*>(data), size, "rb"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    std::memcpy(copy.get(), data, size);
    {
        tavu::CPngDecoder decoder;
        tavu::CImage32 image;
        if (decoder.OpenStream(Open(copy.get(), size))) tavu::ReadPngRows32(decoder, &image, nullptr);
    }
    {
        tavu::CPngDecoder decoder;
        tavu::CImageTile32 plane;
        if (decoder.OpenStream(Open(copy.get(), size))) tavu::ReadPngTiles32(decoder, &plane, nullptr);
    }
    {
        tavu::CPngDecoder decoder;
        tavu::CImageTile8 plane;
        if (decoder.OpenStream(Open(copy.get(), size))) tavu::ReadPngTiles8(decoder, &plane, nullptr);
    }
    return 0;
}
