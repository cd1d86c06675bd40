// Fuzz target of the packed-bitmap reader: the input is taken as a clipboard or scanner block. It is
// copied into a buffer of exactly its size, so the sanitizers see any read past it, and a bitmap the
// reader accepts is converted into images of its size at every depth (each converter ignores the
// depths that are not its own).
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/picture_limits.h"
#include "support/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Run-length bitmaps may claim a large picture from a few bytes; keep them small here.
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);

    tavu::CDIB dib(block.get(), size);
    if (!dib.IsValid()) {
        if (dib.bits != nullptr || dib.width != 0) std::abort();  // a refused bitmap exposes nothing
        return 0;
    }
    // Every row of an accepted bitmap lies inside the block (run-length rows are decoded apart).
    const uint32_t compression = dib.Header().compression;
    const int64_t stride = platform::DibRowStride(dib.width, dib.bitCount);
    if (compression != 1 && compression != 2 &&
        (dib.bits < block.get() || (dib.bits - block.get()) + stride * dib.height > int64_t(size)))
        std::abort();

    tavu::CImage1 image1;
    if (image1.Resize(dib.width, dib.height)) dib.ToImage1(image1);
    tavu::CImage8 image8;
    if (image8.Resize(dib.width, dib.height)) dib.ToImage8(image8);
    tavu::CImage32 image32;
    if (image32.Resize(dib.width, dib.height)) dib.ToImage32(image32);
    // An image larger than the bitmap is written only where they overlap.
    tavu::CImage32 larger;
    if (larger.Resize(dib.width + 3, dib.height + 2)) dib.ToImage32(larger);
    return 0;
}
