// Fuzz target of the PSD probes and single-image readers: the input is read as the merged image at
// 32 bits, as a grey or bit plane, and for its thumbnail, whose JPEG data is handed to a decoder that
// reads every byte it is given. An image a reader fills must have the file's size.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/images/psd_input.h"
#include "formats/images/psd_probe.h"

namespace {

bool TouchEveryByte(tavu::CImage32*, const uint8_t* bytes, int32_t count) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += bytes[i];
    return sum != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    tavu::TPsdHeader header;
    tavu::CPsdInput in;
    in.OpenMemory(data, size);
    const bool hasHeader = tavu::ReadPsdHeader(&in, &header);

    tavu::CImage32 image;
    in.Seek(0);
    if (tavu::LoadPsdComposite32From(&in, &image) &&
        (!hasHeader || image.width != header.width || image.height != header.height))
        std::abort();

    tavu::CImage8 grey;
    tavu::CImage1 bits;
    in.Seek(0);
    if (tavu::LoadPsdMonoFrom(&in, &grey, &bits) && (grey.width != header.width || bits.height != header.height))
        std::abort();

    int32_t w = 0, h = 0;
    in.Seek(0);
    tavu::ReadPsdThumbnailFrom(&in, &image, &w, &h, TouchEveryByte);
    return 0;
}
