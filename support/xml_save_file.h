// Writing an XML document to a file without ever losing the previous one.
#pragma once

#include <tinyxml.h>

#include <string>

namespace tavu {

// Prints the document as the XML library's standard printer lays it out (one element per line, four
// spaces per nesting level, empty elements in the short form) into a temporary file beside path, then
// renames it over path. False when anything failed; the file at path is then left as it was.
bool SaveXmlDocument(const TiXmlDocument& document, const std::string& path);

}  // namespace tavu
