/*
 * Finds child elements by name and index in a TinyXML tree, moves attribute text between the
 * tree's UTF-8 and the program's Shift-JIS, and checks whether a name can be read back. Children
 * are found by walking the siblings, so a loop over all indexes repeats the walk each time.
 */
#include "support/xml_access.h"

#include "support/textcode/sjis_utf8.h"

namespace tavu {

int CountXmlChildren(const TiXmlNode* parent, const char* name) {
    int count = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) ++count;
    return count;
}

const TiXmlElement* GetXmlChild(const TiXmlNode* parent, const char* name, int index) {
    if (index < 0) return nullptr;
    int i = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name), ++i) {
        if (i == index) return e;
    }
    return nullptr;
}

TiXmlElement* GetXmlChild(TiXmlNode* parent, const char* name, int index) {
    // The cast gives back only the access the caller already had, since parent came in as
    // non-const.
    return const_cast<TiXmlElement*>(GetXmlChild(static_cast<const TiXmlNode*>(parent), name, index));
}

std::string GetXmlAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    // Building a std::string from null is undefined, hence the test; an absent attribute and an
    // empty one look the same to the caller.
    return value ? std::string(value) : std::string();
}

std::string GetXmlAttributeSjis(const TiXmlElement* element, const char* name) {
    return Utf8ToSjis(GetXmlAttribute(element, name));
}

void SetXmlAttributeUtf8(TiXmlElement* element, const char* name, const char* value) {
    element->SetAttribute(name, SjisToUtf8(value).c_str());
}

bool IsReadableXmlName(const std::string& name) {
    if (name.empty()) return false;
    if (name.size() >= 3 && name[0] == '\xEF' &&
        ((name[1] == '\xBB' && name[2] == '\xBF') ||
         (name[1] == '\xBF' && (name[2] == '\xBE' || name[2] == '\xBF'))))
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool more = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
        // Digits, "-", "." and ":" pass only after the first byte: "a1" is accepted, "1a" is not.
        if (!letter && (i == 0 || !more)) return false;
    }
    return true;
}

}  // namespace tavu
