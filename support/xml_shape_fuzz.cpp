// Fuzz target of the measure that goes before the XML parser: the input is taken as an XML text. It
// is measured with small limits and then parsed whatever the answer (the inputs are small), and the
// parser's tree must agree with the measure: a text let through nests exactly as deep as measured
// and carries no element with more attributes than measured, and a text refused for its nesting
// does nest deeper than the limit. Any markup the measure read otherwise than the parser shows here.
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/xml_load_file.h"
#include "support/xml_shape.h"

namespace {

constexpr int32_t kNesting = 4;
constexpr int32_t kAttributes = 3;

void Walk(const TiXmlNode* node, int32_t depth, tavu::TXmlShape* tree) {
    for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement()) {
        tree->depth = std::max(tree->depth, depth + 1);
        int32_t attributes = 0;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) ++attributes;
        tree->attributes = std::max(tree->attributes, attributes);
        Walk(e, depth + 1, tree);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    std::vector<char> text(size + tavu::kXmlTextPadding);
    tavu::PrepareXmlText(data, size, text.data());
    const tavu::TXmlShape shape = tavu::MeasureXmlText(text.data(), kNesting, kAttributes);
    TiXmlDocument document;
    document.Parse(text.data(), nullptr, TIXML_DEFAULT_ENCODING);
    tavu::TXmlShape tree;
    Walk(&document, 0, &tree);
    switch (shape.refusal) {
        case tavu::EXmlRefusal::kNone:
            if (tree.depth != shape.depth || tree.attributes > shape.attributes) std::abort();
            break;
        case tavu::EXmlRefusal::kTooDeep:
            if (tree.depth <= kNesting) std::abort();
            break;
        case tavu::EXmlRefusal::kTooManyAttributes:
            // The parser may stop at the attribute beyond the limit, which the measure counted.
            if (tree.depth < shape.depth || tree.attributes < kAttributes) std::abort();
            break;
    }
    return 0;
}
