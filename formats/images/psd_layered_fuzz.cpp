// Fuzz target of the PSD layered reader: the input is read as a PSD file into a new document, with
// the depth reduction and the colour removal switched by the input's length so that every path is
// met. A document the reader accepts must have a canvas the format allows and between 1 and 256
// layers.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/manga_engine.h"
#include "formats/images/psd_input.h"
#include "formats/images/psd_layered.h"
#include "image/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    // The document the layers make is held to 4 bytes for each of these pixels.
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    tavu::CPsdInput in;
    in.OpenMemory(data, size);
    tavu::CMangaEngine document(nullptr, nullptr);
    if (!tavu::LoadPsdLayeredFrom(&in, &document, (size & 1) != 0, (size & 2) != 0, nullptr)) return 0;
    const int32_t layers = document.GetLayerCount();
    if (layers < 1 || layers > tavu::CMangaEngine::kMaxLayers) std::abort();
    if (document.width < 1 || document.width > tavu::kPsdMaxSide || document.height < 1 ||
        document.height > tavu::kPsdMaxSide)
        std::abort();
    return 0;
}
