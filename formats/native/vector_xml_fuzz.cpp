// Fuzz target of the vector-object reader: the input is an XML text whose root element's "S" children
// are read into a vector layer, then written and read again.
//
// Build from the project root against the core library:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. formats/native/vector_xml_fuzz.cpp
//   <core library and its dependencies> -o vector_xml_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/manga_engine.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/vector_xml.h"
#include "support/xml_load_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    TiXmlDocument document;
    if (!tavu::ParseXmlText(&document, data, size, tavu::kNativeXmlLimits)) return 0;
    const TiXmlElement* root = document.RootElement();
    if (!root) return 0;
    tavu::CMangaEngine engine(nullptr, nullptr);
    engine.NewDocument(200, 200, tavu::CMangaLayer::kKind32);
    int32_t index = 0;
    tavu::CMangaLayer* layer = engine.AddVectorLayer(&index);
    tavu::ReadVectorObjectsXml(layer, root, nullptr, "", nullptr, nullptr);
    TiXmlElement again("VL");
    tavu::WriteVectorObjectsXml(*layer, &again, tavu::EObjectRasters::kInline);
    tavu::CMangaLayer* copy = engine.AddVectorLayer(&index);
    tavu::ReadVectorObjectsXml(copy, &again, nullptr, "", nullptr, nullptr);
    if (copy->objects.Count() != layer->objects.Count()) std::abort();
    return 0;
}
