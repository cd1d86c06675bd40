// The shape of an XML text before it is parsed: how deep its elements nest and how many attributes
// one element carries. The XML library's parser recurses once per level of nesting, so a file of
// forty thousand nested elements runs the stack out, and it looks up every new attribute among those
// of its element before; every text the program parses is measured first and refused beyond the
// limits below, which no file the program writes comes near.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// Nesting levels an XML text may have, the root element counting as one. The program's own files
// nest at most 8 deep (a mesh vertex of a 3D scene in a vector layer of a document). The parser
// takes some 250 bytes of stack per level (the library is built without the sanitizers), so 32
// levels take under 10 KB: a sliver of the stack of any thread, though only the user-interface
// thread parses XML (8 MB, which some 30,000 levels would run out).
constexpr int32_t kXmlNestingLimit = 32;

// Attributes one element may carry. The program's elements carry fewer than 30 (a text object); the
// parser checks each new attribute against all earlier ones of its element, so this bounds that
// work to a few dozen comparisons per attribute.
constexpr int32_t kXmlAttributeLimit = 64;

enum class EXmlRefusal : uint8_t {
    kNone,
    kTooDeep,
    kTooManyAttributes,
};

// What the text holds, read up to where the parser would stop at a fault: the deepest nesting of
// its elements and the most attributes one of them carries (attributes the parser would refuse as
// duplicates or damaged count as well). The reading stops at the first element beyond a limit,
// naming the limit in refusal.
struct TXmlShape {
    EXmlRefusal refusal = EXmlRefusal::kNone;
    int32_t depth = 0;
    int32_t attributes = 0;
};

// Reads the zero-terminated text exactly as the library's parser reads it from the start of a
// document with its encoding left to be detected (a byte order mark or the declaration's encoding
// choosing UTF-8), but without recursion and without building a tree. The text must be followed by
// the zero padding that PrepareXmlText (support/xml_load_file.h) puts after it, as for the parser.
// Its time is linear in the text's length.
TXmlShape MeasureXmlText(const char* text, int32_t nestingLimit, int32_t attributeLimit);

// The reason a refused text gives, naming the limit: "XML: elements nested deeper than 32 levels".
// Empty for kNone.
std::string XmlRefusalText(EXmlRefusal refusal);

}  // namespace tavu
