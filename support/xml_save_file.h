// Writing an XML document to a file without ever losing the previous one.
#pragma once

#include <tinyxml.h>

#include <string>

namespace tavu {

// The document as the XML library's standard printer lays it out (one element per line, four spaces
// per nesting level, empty elements in the short form). The files are declared UTF-8, so any byte of a
// name or text that is not well-formed UTF-8 is written as U+FFFD: the parser would otherwise take a
// stray lead byte and the quote after it for one character and lose what follows.
std::string PrintXmlDocument(const TiXmlDocument& document);

// Writes PrintXmlDocument's text into a temporary file beside path, then renames it over path. False
// when anything failed; the file at path is then left as it was.
bool SaveXmlDocument(const TiXmlDocument& document, const std::string& path);

}  // namespace tavu
