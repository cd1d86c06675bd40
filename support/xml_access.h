// Small functions between the XML library's tree and the program's own readers and writers: children picked
// by element name, and attribute text read as stored (UTF-8) or converted to and from Shift-JIS, so that
// no reader or writer converts text by itself.
#pragma once

#include <tinyxml.h>

#include <string>

namespace tavu {

// Number of child elements of parent named name; other children are passed over.
int CountXmlChildren(const TiXmlNode* parent, const char* name);

// The child element named name at 0-based position index among the children of that name; null when
// index is negative or not below their count. Walks from the first child on every call.
TiXmlElement* GetXmlChild(TiXmlNode* parent, const char* name, int index);
const TiXmlElement* GetXmlChild(const TiXmlNode* parent, const char* name, int index);

// The attribute's text as the library holds it (UTF-8); the empty string when it is absent.
std::string GetXmlAttribute(const TiXmlElement* element, const char* name);

// The attribute's text converted to Shift-JIS; the empty string when it is absent.
std::string GetXmlAttributeSjis(const TiXmlElement* element, const char* name);

// Sets the attribute to the Shift-JIS value converted to UTF-8. An existing attribute keeps its place;
// a new one goes after the element's other attributes.
void SetXmlAttributeUtf8(TiXmlElement* element, const char* name, const char* value);

// True when the XML library reads the name back as itself from a file: not empty, starting with a
// letter or "_", going on with letters, digits, "_", "-", "." or ":". Every non-ASCII byte counts as a
// letter, except that a name may not start with U+FEFF, U+FFFE or U+FFFF, which the library skips as
// white space in UTF-8 files.
bool IsReadableXmlName(const std::string& name);

}  // namespace tavu
