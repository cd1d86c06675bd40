// The XML of the native formats (a two-file document's XML part, a container's XML part, a
// vector-layer file) read as every XML text is (support/xml_load_file.h); a text refused for its
// shape leaves its reason for the open's message (formats/images/picture_failure.h).
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>

namespace tavu {

// False when the text cannot be read or is not well-formed, or was refused; *refused (when given)
// tells the last.
bool LoadNativeXmlFile(TiXmlDocument* xml, const std::string& path, bool* refused = nullptr);
bool ParseNativeXmlText(TiXmlDocument* xml, const void* data, size_t size, bool* refused = nullptr);

}  // namespace tavu
