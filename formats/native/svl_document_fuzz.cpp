// Fuzz target of the document reader: the input holds the XML part's length (32-bit little-endian),
// the XML part, and the binary part. Both are read into a new document and its thumbnail; whatever is
// read must be a document the writer can take.
//
// Build from the project root against the core library:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. formats/native/svl_document_fuzz.cpp
//   <core library and its dependencies> -o svl_document_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/manga_engine.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/svl_document.h"
#include "image/picture_limits.h"
#include "support/xml_load_file.h"

namespace {

void ReadParts(const uint8_t* xml, size_t xmlSize, const uint8_t* bin, size_t binSize) {
    TiXmlDocument document;
    if (!tavu::ParseXmlText(&document, xml, xmlSize, tavu::kNativeXmlLimits)) return;
    tavu::CPackerDecode chunks;
    chunks.LoadFromMemory(bin, int64_t(binSize));
    tavu::CMangaEngine engine(nullptr, nullptr);
    // A refused document is left untouched; a read one has its layer and canvas.
    const bool read = tavu::ReadSvlDocument(&engine, document, &chunks, nullptr, nullptr);
    if (read && (engine.GetLayerCount() < 1 || engine.width < 1 || engine.height < 1)) std::abort();
    if (!read && engine.GetLayerCount() != 0) std::abort();
    tavu::CImage32 thumb;
    int32_t w = 0, h = 0;
    tavu::ReadSvlThumbnail(document, &chunks, &thumb, &w, &h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 20)) return 0;
    const size_t xmlSize = size_t(data[0]) | (size_t(data[1]) << 8) | (size_t(data[2]) << 16);
    if (xmlSize > size - 4) return 0;
    // Documents of a few megabytes at most: one that would take more is refused from its headers.
    const int64_t budget = tavu::GetPicturePixelBudget();
    tavu::SetPicturePixelBudget(int64_t(1) << 22);
    ReadParts(data + 4, xmlSize, data + 4 + xmlSize, size - 4 - xmlSize);
    tavu::SetPicturePixelBudget(budget);
    return 0;
}
