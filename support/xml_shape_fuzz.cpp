// Fuzz target of the measure that goes before the XML parser: the input is taken as an XML text. It
// is measured with small limits and then parsed whatever the answer (the inputs are small), and the
// parser's tree must agree with the measure: a text let through nests exactly as deep as measured,
// carries no element with more attributes than measured, holds exactly the elements counted and no
// more attributes or other nodes, and no element of it holds more children than its limit; a text
// refused for its nesting does nest deeper than the limit. Any markup the measure read otherwise
// than the parser shows here.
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
constexpr tavu::TXmlList kLists[] = {{"a", 6}, {"b", 2}};
constexpr tavu::TXmlLimits kLimits = [] {
    tavu::TXmlLimits limits(4, kLists);
    limits.nesting = kNesting;
    limits.attributes = kAttributes;
    return limits;
}();

int32_t ChildLimit(const TiXmlNode* node) {
    if (node->ToElement())
        for (const tavu::TXmlList& list : kLists)
            if (node->ValueStr() == list.element) return list.children;
    return kLimits.children;
}

// The tree's shape; *over is set where a node holds more children than its limit.
void Walk(const TiXmlNode* node, int32_t depth, tavu::TXmlShape* tree, bool* over) {
    int32_t children = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        ++children;
        const TiXmlElement* e = child->ToElement();
        if (!e) {
            ++tree->otherNodes;
            continue;
        }
        ++tree->elements;
        tree->depth = std::max(tree->depth, depth + 1);
        int32_t attributes = 0;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) ++attributes;
        tree->attributes = std::max(tree->attributes, attributes);
        tree->attributesInAll += attributes;
        Walk(e, depth + 1, tree, over);
    }
    if (children > ChildLimit(node)) *over = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    std::vector<char> text(size + tavu::kXmlTextPadding);
    tavu::PrepareXmlText(data, size, text.data());
    const tavu::TXmlShape shape = tavu::MeasureXmlText(text.data(), kLimits);
    TiXmlDocument document;
    document.Parse(text.data(), nullptr, TIXML_DEFAULT_ENCODING);
    tavu::TXmlShape tree;
    bool over = false;
    Walk(&document, 0, &tree, &over);
    switch (shape.refusal) {
        case tavu::EXmlRefusal::kNone:
            if (tree.depth != shape.depth || tree.attributes > shape.attributes) std::abort();
            if (tree.elements != shape.elements || tree.attributesInAll > shape.attributesInAll ||
                tree.otherNodes > shape.otherNodes || over)
                std::abort();
            break;
        case tavu::EXmlRefusal::kTooDeep:
            if (tree.depth <= kNesting) std::abort();
            break;
        case tavu::EXmlRefusal::kTooManyAttributes:
            // The parser may stop at the attribute beyond the limit, which the measure counted.
            if (tree.depth < shape.depth || tree.attributes < kAttributes) std::abort();
            break;
        case tavu::EXmlRefusal::kTooManyChildren:
            // The node beyond the limit is one the parser makes.
            if (!over) std::abort();
            break;
        case tavu::EXmlRefusal::kTooLarge:
            std::abort();
    }
    return 0;
}
