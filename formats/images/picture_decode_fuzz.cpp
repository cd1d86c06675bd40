// Fuzz target of the embedded-picture decoder: the input is taken as the bytes of a picture file
// (PNG when it starts with PNG's signature, else JPEG) and decoded for every use from one budget,
// as the pictures of one file are. A picture decoded must keep to its use's limit and be charged
// to the budget; one refused must leave the image empty (1 x 1 at most).
//
// Built with the rest of the fuzz targets; it needs sorvel_core.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/images/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tavu::EPictureUse;
    const bool png = size >= 4 && std::memcmp(data, "\x89PNG", 4) == 0;
    tavu::CPictureBudget budget;
    for (EPictureUse use : {EPictureUse::kBrushTip, EPictureUse::kPattern, EPictureUse::kObjectImage}) {
        tavu::CImage32 image;
        const int64_t before = budget.Left();
        if (tavu::DecodePictureBytes(data, size, png ? "png" : "jpg", use, &budget, &image)) {
            const tavu::TPictureSizeLimit limit = tavu::PictureSizeLimit(use);
            const int64_t pixels = int64_t(image.width) * image.height;
            if (image.width > limit.side || image.height > limit.side || pixels > limit.pixels) std::abort();
            if (before - budget.Left() != pixels) std::abort();
        } else if (image.width > 1 || image.height > 1) {
            std::abort();
        }
    }
    return 0;
}
