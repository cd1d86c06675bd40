#include "support/xml_shape.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/memory_budget.h"
#include "support/memory_refusal_texts.h"
#include "support/number_text.h"

namespace tavu {

namespace {

// The parser's own readings of white space, names and markup openings, which its base class keeps
// for its node classes: the measure below uses them, and the node classes' own Parse for every
// node that holds no other (declarations, comments, texts, CDATA, unknown tags and attributes), so
// that it steps over entities, quoted values and multi-byte characters exactly as the parser does.
// Only its element parsing, the one that recurses, is done here again, one level at a time.
class CParserReading : public TiXmlBase {
public:
    using TiXmlBase::IsAlpha;
    using TiXmlBase::IsWhiteSpace;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

enum class ENode : uint8_t { kNone, kDeclaration, kComment, kCdata, kUnknown, kElement };

// What the parser makes of the markup at p (TiXmlNode::Identify).
ENode Identify(const char* p, TiXmlEncoding encoding) {
    p = CParserReading::SkipWhiteSpace(p, encoding);
    if (!p || !*p || *p != '<') return ENode::kNone;
    if (CParserReading::StringEqual(p, "<?xml", true, encoding)) return ENode::kDeclaration;
    if (CParserReading::StringEqual(p, "<!--", false, encoding)) return ENode::kComment;
    if (CParserReading::StringEqual(p, "<![CDATA[", false, encoding)) return ENode::kCdata;
    if (CParserReading::StringEqual(p, "<!", false, encoding)) return ENode::kUnknown;
    if (CParserReading::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')
        return ENode::kElement;
    return ENode::kUnknown;
}

// What the parser's tree takes of the heap, as measured with the library as it is built here: a
// million empty sibling elements take 224 MB, with one short attribute each 352 MB, with a short
// text each 352 MB; a name or value of 16 characters adds 48 bytes, one of a megabyte two
// megabytes. Every node is one block of its class's size, which the allocator rounds up with its
// 8 bytes of header to a multiple of 16 (32 at least); a name, value or text is a standard string,
// held inside the node up to the string's own inline capacity and otherwise in a block of its own,
// which the parser grows as it reads the text, so that it may hold up to twice the characters.
int64_t BlockBytes(size_t size) {
    return std::max<int64_t>(32, (int64_t(size) + 8 + 15) & ~int64_t(15));
}

int64_t StringBytes(size_t length) {
    static const size_t inlineCapacity = std::string().capacity();
    return length <= inlineCapacity ? 0 : 2 * int64_t(length) + 24;
}

// TiXmlText::Blank.
bool IsBlank(const std::string& text) {
    for (const char c : text)
        if (!CParserReading::IsWhiteSpace(c)) return false;
    return true;
}

template <class Node>
int64_t NodeBytes(const Node& node) {
    return BlockBytes(sizeof(Node)) + StringBytes(node.ValueTStr().size());
}

// Reads a node that holds no other through its own class and drops it; answers where the parser
// goes on (null where it stops), adding what the node takes to *bytes. A declaration's encoding
// goes to *declared.
const char* ReadLeaf(ENode node, const char* p, TiXmlEncoding encoding, std::string* declared,
                     int64_t* bytes) {
    switch (node) {
        case ENode::kDeclaration: {
            TiXmlDeclaration declaration;
            p = declaration.Parse(p, nullptr, encoding);
            if (declared) *declared = declaration.Encoding();
            *bytes += BlockBytes(sizeof declaration) + StringBytes(std::strlen(declaration.Version())) +
                      StringBytes(std::strlen(declaration.Encoding())) +
                      StringBytes(std::strlen(declaration.Standalone()));
            return p;
        }
        case ENode::kComment: {
            TiXmlComment comment;
            p = comment.Parse(p, nullptr, encoding);
            *bytes += NodeBytes(comment);
            return p;
        }
        case ENode::kCdata: {
            TiXmlText text("");
            text.SetCDATA(true);
            p = text.Parse(p, nullptr, encoding);
            *bytes += NodeBytes(text);
            return p;
        }
        default: {
            TiXmlUnknown unknown;
            p = unknown.Parse(p, nullptr, encoding);
            *bytes += NodeBytes(unknown);
            return p;
        }
    }
}

class CShapeReader {
public:
    explicit CShapeReader(const TXmlLimits& limits)
        : limits_(limits),
          nestingLimit_(std::max(limits.nesting, 1)),
          attributeLimit_(std::max(limits.attributes, 0)) {
        open_.reserve(size_t(nestingLimit_));
    }

    TXmlShape Read(const char* text);

private:
    struct TOpen {
        const char* name;
        size_t length;
        // Its child nodes so far, and the most it may hold.
        int32_t children;
        int32_t limit;
    };

    const char* Element(const char* p, TiXmlEncoding encoding);
    // One more child node of the innermost open element, or of the document when none is open;
    // false, with the refusal noted, beyond what that may hold.
    bool Child();
    int32_t ChildLimit(const char* name, size_t length) const;

    const TXmlLimits& limits_;
    const int32_t nestingLimit_;
    const int32_t attributeLimit_;
    TXmlShape shape_;
    int32_t documentChildren_ = 0;
    // The elements whose start tag was read and whose end tag is awaited, outermost first.
    std::vector<TOpen> open_;
    std::string name_;
    // The names of the attributes of the start tag being read.
    std::vector<std::string> names_;
};

bool CShapeReader::Child() {
    int32_t* children = open_.empty() ? &documentChildren_ : &open_.back().children;
    const int32_t limit = open_.empty() ? limits_.children : open_.back().limit;
    if (++*children <= limit) return true;
    shape_.refusal = EXmlRefusal::kTooManyChildren;
    shape_.parent = open_.empty() ? std::string() : std::string(open_.back().name, open_.back().length);
    shape_.childLimit = limit;
    return false;
}

int32_t CShapeReader::ChildLimit(const char* name, size_t length) const {
    for (const TXmlList& list : limits_.lists)
        if (std::strlen(list.element) == length && std::memcmp(list.element, name, length) == 0)
            return list.children;
    return limits_.children;
}

// TiXmlDocument::Parse.
TXmlShape CShapeReader::Read(const char* text) {
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    // A byte order mark chooses UTF-8.
    if (u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) encoding = TIXML_ENCODING_UTF8;
    const char* p = CParserReading::SkipWhiteSpace(text, encoding);
    while (p && *p) {
        const ENode node = Identify(p, encoding);
        if (node == ENode::kNone) break;
        if (node == ENode::kElement) {
            p = Element(p, encoding);
            if (shape_.refusal != EXmlRefusal::kNone) return shape_;
        } else {
            if (!Child()) return shape_;
            ++shape_.otherNodes;
            std::string declared;
            p = ReadLeaf(node, p, encoding, &declared, &shape_.treeBytes);
            // The first declaration names the encoding of the rest.
            if (node == ENode::kDeclaration && encoding == TIXML_ENCODING_UNKNOWN) {
                const bool utf8 =
                    declared.empty() ||
                    CParserReading::StringEqual(declared.c_str(), "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                    CParserReading::StringEqual(declared.c_str(), "UTF8", true, TIXML_ENCODING_UNKNOWN);
                encoding = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
            }
        }
        p = CParserReading::SkipWhiteSpace(p, encoding);
    }
    if (shape_.treeBytes > limits_.treeBytes) {
        shape_.refusal = EXmlRefusal::kTooLarge;
        shape_.room = limits_.treeBytes;
    }
    return shape_;
}

// TiXmlElement::Parse and TiXmlElement::ReadValue, which call each other for every child element,
// as one loop: each round of the outer loop reads a start tag, the inner loop the content of the
// innermost open element up to the start tag of its next child element or its end tag. Answers
// where the parser goes on after the element at p, or null where it stops.
const char* CShapeReader::Element(const char* p, TiXmlEncoding encoding) {
    using R = CParserReading;
    for (;;) {
        const int32_t depth = int32_t(open_.size()) + 1;
        shape_.depth = std::max(shape_.depth, depth);
        if (depth > nestingLimit_) {
            shape_.refusal = EXmlRefusal::kTooDeep;
            return nullptr;
        }
        if (!Child()) return nullptr;
        ++shape_.elements;
        shape_.treeBytes += BlockBytes(sizeof(TiXmlElement));
        p = R::SkipWhiteSpace(p, encoding);
        if (!p || !*p || *p != '<') return nullptr;
        p = R::SkipWhiteSpace(p + 1, encoding);
        if (!p || !*p) return nullptr;
        const char* name = p;
        p = R::ReadName(p, &name_, encoding);
        if (!p || !*p) return nullptr;
        shape_.treeBytes += StringBytes(name_.size());
        const TOpen element{name, size_t(p - name), 0, ChildLimit(name, size_t(p - name))};

        bool empty = false;
        for (int32_t attributes = 0;;) {
            p = R::SkipWhiteSpace(p, encoding);
            if (!p || !*p) return nullptr;
            if (*p == '/') {
                if (p[1] != '>') return nullptr;
                p += 2;
                empty = true;
                break;
            }
            if (*p == '>') {
                ++p;
                break;
            }
            shape_.attributes = std::max(shape_.attributes, ++attributes);
            if (attributes > attributeLimit_) {
                shape_.refusal = EXmlRefusal::kTooManyAttributes;
                return nullptr;
            }
            TiXmlAttribute attribute;
            p = attribute.Parse(p, nullptr, encoding);
            ++shape_.attributesInAll;
            shape_.treeBytes += BlockBytes(sizeof attribute) + StringBytes(attribute.NameTStr().size()) +
                                StringBytes(attribute.ValueStr().size());
            if (!p || !*p) return nullptr;
            // The parser stops at an attribute named twice.
            const size_t earlier = size_t(attributes - 1);
            if (std::find(names_.begin(), names_.begin() + earlier, attribute.NameTStr()) !=
                names_.begin() + earlier)
                return nullptr;
            if (names_.size() <= earlier) names_.resize(earlier + 1);
            names_[earlier] = attribute.NameTStr();
        }
        if (!empty)
            open_.push_back(element);
        else if (open_.empty())
            return p;

        for (;;) {
            const char* withSpace = p;
            p = R::SkipWhiteSpace(p, encoding);
            if (!p || !*p) return nullptr;
            if (*p != '<') {
                TiXmlText text("");
                p = text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withSpace, nullptr, encoding);
                // The parser keeps no text of white space alone (a reference may make one).
                if (IsBlank(text.ValueTStr())) continue;
                if (!Child()) return nullptr;
                ++shape_.otherNodes;
                shape_.treeBytes += NodeBytes(text);
                continue;
            }
            if (R::StringEqual(p, "</", false, encoding)) {
                // Only the end tag of the innermost element: "</name", white space, ">".
                const TOpen& top = open_.back();
                if (std::strncmp(p + 2, top.name, top.length) != 0) return nullptr;
                p = R::SkipWhiteSpace(p + 2 + top.length, encoding);
                if (!p || *p != '>') return nullptr;
                ++p;
                open_.pop_back();
                if (open_.empty()) return p;
                continue;
            }
            const ENode node = Identify(p, encoding);
            if (node == ENode::kElement) break;
            if (!Child()) return nullptr;
            ++shape_.otherNodes;
            p = ReadLeaf(node, p, encoding, nullptr, &shape_.treeBytes);
        }
    }
}

}  // namespace

TXmlShape MeasureXmlText(const char* text, const TXmlLimits& limits) {
    return CShapeReader(limits).Read(text);
}

std::string XmlRefusalText(const TXmlShape& shape) {
    switch (shape.refusal) {
        case EXmlRefusal::kTooDeep:
            return "XML: elements nested deeper than " + IntToString(kXmlNestingLimit) + " levels";
        case EXmlRefusal::kTooManyAttributes:
            return "XML: an element with more than " + IntToString(kXmlAttributeLimit) + " attributes";
        case EXmlRefusal::kTooManyChildren:
            return shape.parent.empty()
                       ? "XML: more than " + IntToString(shape.childLimit) + " nodes at the top level"
                       : "XML: an element <" + shape.parent + "> with more than " +
                             IntToString(shape.childLimit) + " children";
        case EXmlRefusal::kTooLarge:
            return MemoryRefusalText(shape.treeBytes, kXmlOverRoomText, shape.room);
        default:
            return std::string();
    }
}

}  // namespace tavu
