// Fuzz target of the TGA codec: the input is taken as a file, read through a memory stream, its
// colour map expanded and every pixel unpacked; an accepted picture is written back and read again.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/images/tga_codec.h"
#include "image/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    std::memcpy(copy.get(), data, size);
    std::FILE* stream = fmemopen(copy.get(), size, "rb");
    if (!stream) return 0;
    tavu::TgaImage record;
    uint8_t code = tavu::TgaRead(&record, stream);
    std::fclose(stream);
    if (code != tavu::kTgaOk) {
        if (record.pixels || record.colourMap || record.imageId) std::abort();  // a failed read owns nothing
        return 0;
    }
    if (tavu::TgaIsColourMapped(&record)) code = tavu::TgaExpandColourMap(&record);
    if (code == tavu::kTgaOk) {
        uint8_t b, g, r, a;
        for (int32_t y = 0; y < record.height; ++y)
            for (int32_t x = 0; x < record.width; ++x)
                tavu::TgaUnpackPixel(tavu::TgaPixelAddress(&record, x, y), record.pixelDepth, &b, &g, &r, &a);
        // What the writer makes of the pixels reads back to the same pixels.
        std::vector<uint8_t> written(size_t(record.width) * record.height * 8 + 1024);
        std::FILE* out = fmemopen(written.data(), written.size(), "wb");
        tavu::TgaImage copyRecord;
        tavu::TgaInitHeader(&copyRecord, record.pixels, record.width, record.height, record.pixelDepth);
        copyRecord.imageType = 10;
        const uint8_t writeCode = tavu::TgaWrite(out, &copyRecord);
        const long length = std::ftell(out);
        std::fclose(out);
        if (writeCode == tavu::kTgaOk) {
            std::FILE* in = fmemopen(written.data(), size_t(length), "rb");
            tavu::TgaImage back;
            if (tavu::TgaRead(&back, in) != tavu::kTgaOk) std::abort();
            std::fclose(in);
            const size_t bytes = size_t(record.width) * record.height * (record.pixelDepth / 8);
            if (std::memcmp(back.pixels, record.pixels, bytes) != 0) std::abort();
            tavu::TgaFree(&back);
        }
    }
    tavu::TgaFree(&record);
    return 0;
}
