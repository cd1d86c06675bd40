// Fuzz target of the vector-layer file reader: the input is a whole ".rvl" file, pictures inline.
//
// Build from the project root against the core library:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. formats/native/vector_layer_file_fuzz.cpp
//   <core library and its dependencies> -o vector_layer_file_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/manga_engine.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/vector_layer_file.h"
#include "image/picture_limits.h"
#include "support/xml_load_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    TiXmlDocument document;
    if (!tavu::ParseXmlText(&document, data, size, tavu::kNativeXmlLimits)) return 0;
    tavu::CMangaEngine engine(nullptr, nullptr);
    engine.NewDocument(100, 100, tavu::CMangaLayer::kKind32);
    int32_t index = 0;
    tavu::CMangaLayer* layer = engine.AddVectorLayer(&index);
    int32_t w = -1, h = -1;
    // Layers of a few megabytes at most: the pictures and texts beyond are passed over.
    const int64_t budget = tavu::GetPicturePixelBudget();
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    if (tavu::ReadVectorLayerXml(layer, document, nullptr, nullptr, &w, &h) &&
        (w < 0 || h < 0 || w > 32760 || h > 32760))
        std::abort();
    tavu::SetPicturePixelBudget(budget);
    return 0;
}
