// Reading XML into the XML library's tree from memory or from a file, with the text padded so that a
// file cut off inside a multi-byte character cannot lead the parser past its end, and measured first
// so that no text beyond the limits of its kind (support/xml_shape.h), or whose tree would not fit in
// the memory the program can still have, reaches the parser. Every XML text the program reads goes
// through these two functions.
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>

#include "support/xml_shape.h"

namespace tavu {

// Zero bytes after the text handed to the parser. In UTF-8 the parser takes the length of a character
// (up to 4 bytes) from its first byte and steps over the whole of it before it looks for the end, so a
// text that ends inside a character makes it step over the closing zero; with this many zeros it always
// lands on another one.
constexpr size_t kXmlTextPadding = 8;

// Copies size bytes of data into out as the parser reads a file: up to the first zero byte, with line
// ends CR LF and lone CR turned into LF, followed by kXmlTextPadding zero bytes. out must hold size +
// kXmlTextPadding bytes; it may be data itself. Answers the length of the text before the padding.
size_t PrepareXmlText(const void* data, size_t size, char* out);

// Replaces the document's content by the XML text of size bytes at data (it needs no closing zero). The
// encoding is detected by the library: UTF-8 unless the declaration names another. False when the text
// is empty or not well-formed; the document then holds whatever the parser built before the fault.
// A text beyond the limits of its kind, or whose tree would take more than the program can still have
// (platform/memory_room.h), is not parsed at all: false, the document left empty, and the limit it
// broke with its reason in *refusal (when given; kNone in every other case).
bool ParseXmlText(TiXmlDocument* document, const void* data, size_t size, const TXmlLimits& kind,
                  TXmlRefusal* refusal = nullptr);

// The same for a text of size bytes at the start of a block of at least size + kXmlTextPadding bytes,
// which is prepared where it lies, so that a large text is held only once.
bool ParseXmlBlock(TiXmlDocument* document, char* block, size_t size, const TXmlLimits& kind,
                   TXmlRefusal* refusal = nullptr);

// Reads the file at the Shift-JIS path into memory and parses it as ParseXmlText does. False, with the
// document emptied, when the file is missing, empty or cannot be read.
bool LoadXmlFile(TiXmlDocument* document, const std::string& path, const TXmlLimits& kind,
                 TXmlRefusal* refusal = nullptr);

}  // namespace tavu
