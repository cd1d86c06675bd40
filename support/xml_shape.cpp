#include "support/xml_shape.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

// Reads a node that holds no other through its own class and drops it; answers where the parser
// goes on (null where it stops). A declaration's encoding goes to *declared.
const char* ReadLeaf(ENode node, const char* p, TiXmlEncoding encoding, std::string* declared) {
    switch (node) {
        case ENode::kDeclaration: {
            TiXmlDeclaration declaration;
            p = declaration.Parse(p, nullptr, encoding);
            if (declared) *declared = declaration.Encoding();
            return p;
        }
        case ENode::kComment: {
            TiXmlComment comment;
            return comment.Parse(p, nullptr, encoding);
        }
        case ENode::kCdata: {
            TiXmlText text("");
            text.SetCDATA(true);
            return text.Parse(p, nullptr, encoding);
        }
        default: {
            TiXmlUnknown unknown;
            return unknown.Parse(p, nullptr, encoding);
        }
    }
}

class CShapeReader {
public:
    CShapeReader(int32_t nestingLimit, int32_t attributeLimit)
        : nestingLimit_(std::max(nestingLimit, 1)), attributeLimit_(std::max(attributeLimit, 0)) {
        open_.reserve(size_t(nestingLimit_));
    }

    TXmlShape Read(const char* text);

private:
    struct TOpen {
        const char* name;
        size_t length;
    };

    const char* Element(const char* p, TiXmlEncoding encoding);

    const int32_t nestingLimit_;
    const int32_t attributeLimit_;
    TXmlShape shape_;
    // The elements whose start tag was read and whose end tag is awaited, outermost first.
    std::vector<TOpen> open_;
    std::string name_;
    // The names of the attributes of the start tag being read.
    std::vector<std::string> names_;
};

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
            std::string declared;
            p = ReadLeaf(node, p, encoding, &declared);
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
        p = R::SkipWhiteSpace(p, encoding);
        if (!p || !*p || *p != '<') return nullptr;
        p = R::SkipWhiteSpace(p + 1, encoding);
        if (!p || !*p) return nullptr;
        const char* name = p;
        p = R::ReadName(p, &name_, encoding);
        if (!p || !*p) return nullptr;
        const TOpen element{name, size_t(p - name)};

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
            p = ReadLeaf(node, p, encoding, nullptr);
        }
    }
}

}  // namespace

TXmlShape MeasureXmlText(const char* text, int32_t nestingLimit, int32_t attributeLimit) {
    return CShapeReader(nestingLimit, attributeLimit).Read(text);
}

std::string XmlRefusalText(EXmlRefusal refusal) {
    switch (refusal) {
        case EXmlRefusal::kTooDeep:
            return "XML: elements nested deeper than " + IntToString(kXmlNestingLimit) + " levels";
        case EXmlRefusal::kTooManyAttributes:
            return "XML: an element with more than " + IntToString(kXmlAttributeLimit) + " attributes";
        default:
            return std::string();
    }
}

}  // namespace tavu
