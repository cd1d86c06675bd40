// Fuzz target of the single-file container: the input is a whole ".svk" file. Its header is checked,
// and a container that passes is read from memory as the document reader reads its two parts.
//
// Build from the project root against the core library:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. formats/native/svk_container_fuzz.cpp
//   <core library and its dependencies> -o svk_container_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/manga_engine.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "image/picture_limits.h"
#include "support/xml_load_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    int64_t xo = 0, xs = 0, bo = 0, bs = 0;
    if (!tavu::ParseSvkContainer(data, int64_t(size), &xo, &xs, &bo, &bs)) return 0;
    if (xo < 0 || bo < xo + xs || bo + bs > int64_t(size)) std::abort();
    TiXmlDocument document;
    if (!tavu::ParseXmlText(&document, data + xo, size_t(xs), tavu::kNativeXmlLimits)) return 0;
    tavu::CPackerDecode chunks;
    chunks.LoadFromMemory(data + bo, bs);
    tavu::CMangaEngine engine(nullptr, nullptr);
    // Documents of a few megabytes at most: one that would take more is refused from its headers.
    const int64_t budget = tavu::GetPicturePixelBudget();
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    if (!tavu::ReadSvlDocument(&engine, document, &chunks, nullptr, nullptr) && engine.GetLayerCount() != 0)
        std::abort();
    tavu::SetPicturePixelBudget(budget);
    return 0;
}
