// The shape of an XML text before it is parsed: how deep its elements nest, how many attributes
// one element carries, how many children each element holds, and what the parsed tree would take.
// The XML library's parser recurses once per level of nesting, so a file of forty thousand nested
// elements runs the stack out; it looks up every new attribute among those of its element before;
// and its tree takes some sixty times the text of a file of short sibling elements, so that 16 MB
// of them make a tree of a gigabyte. Every text the program parses is measured first, in one pass,
// and refused beyond the limits of its kind, which are what the program's own files of that kind
// can hold, or when its tree would not fit in the memory the program can still have.
#pragma once

#include <cstdint>
#include <span>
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

// Child nodes of the elements that hold no list, in the files of every kind: the document's
// declaration and root element, the five parts of a document's root, with room for a comment.
constexpr int32_t kXmlFewChildren = 8;

// Entries of a list that the user grows one at a time and the program sets no limit to (brushes,
// palette colours, the points of a curve guide, the lines of a text, the documents locked): far
// beyond any hand's work.
constexpr int32_t kXmlListByHand = 65536;

// The most child nodes (elements, texts, comments and the other markup the parser keeps) that an
// element of this name holds in the files of one kind.
struct TXmlList {
    const char* element;
    int32_t children;
};

// What a text of one kind may be. Each reader states its kind beside the writer of its files.
struct TXmlLimits {
    constexpr TXmlLimits() = default;
    constexpr explicit TXmlLimits(int32_t childrenOfOthers, std::span<const TXmlList> listsOfKind = {})
        : children(childrenOfOthers), lists(listsOfKind) {}

    int32_t nesting = kXmlNestingLimit;
    int32_t attributes = kXmlAttributeLimit;
    // Child nodes of the document itself and of every element that no list names.
    int32_t children = kXmlFewChildren;
    // The elements that hold lists, with the most children each holds.
    std::span<const TXmlList> lists;
    // Bytes the parsed tree may take; ParseXmlText (support/xml_load_file.h) gives it what the
    // program can still have.
    int64_t treeBytes = INT64_MAX;
};

enum class EXmlRefusal : uint8_t {
    kNone,
    kTooDeep,
    kTooManyAttributes,
    // An element (or the document) holds more children than its kind allows.
    kTooManyChildren,
    // The parsed tree would take more than treeBytes.
    kTooLarge,
};

// What the text holds, read up to where the parser would stop at a fault. The reading stops at the
// first element beyond the nesting, attribute or children limits, naming the limit in refusal; a
// tree beyond treeBytes is refused once the whole text is read, with its whole size.
struct TXmlShape {
    EXmlRefusal refusal = EXmlRefusal::kNone;
    // The deepest nesting of its elements and the most attributes one of them carries (attributes
    // the parser would refuse as duplicates or damaged count as well).
    int32_t depth = 0;
    int32_t attributes = 0;
    // The nodes the parser makes: elements, attributes, and the texts, comments, declarations and
    // other markup (each counted once the parser has begun to make it).
    int64_t elements = 0;
    int64_t attributesInAll = 0;
    int64_t otherNodes = 0;
    // What those nodes and their names, values and texts take of the heap.
    int64_t treeBytes = 0;
    // With kTooManyChildren: the element that holds too many ("" for the document) and its limit.
    std::string parent;
    int32_t childLimit = 0;
    // With kTooLarge: the bytes the tree could have.
    int64_t room = 0;
};

// Reads the zero-terminated text exactly as the library's parser reads it from the start of a
// document with its encoding left to be detected (a byte order mark or the declaration's encoding
// choosing UTF-8), but without recursion and without building a tree. The text must be followed by
// the zero padding that PrepareXmlText (support/xml_load_file.h) puts after it, as for the parser.
// Its time is linear in the text's length.
TXmlShape MeasureXmlText(const char* text, const TXmlLimits& limits);

// The reason a refused text gives, naming the limit: "XML: elements nested deeper than 32 levels",
// "XML: an element <Layers> with more than 256 children"; for a tree beyond the room "Not enough
// memory", the tree's size in MB and what the program can still have. Empty for kNone.
std::string XmlRefusalText(const TXmlShape& shape);

// Why a text was refused before it was parsed: kNone when it was not.
struct TXmlRefusal {
    EXmlRefusal kind = EXmlRefusal::kNone;
    std::string text;
};

}  // namespace tavu
