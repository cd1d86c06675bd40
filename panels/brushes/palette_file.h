// The file of one palette set: root element "Palette", one empty "Color" element per entry with the
// attributes "r", "g", "b" (decimal 0 to 255) and "name" (UTF-8), in the set's order.
#pragma once

#include <string>

#include "panels/brushes/manga_palette.h"
#include "support/xml_shape.h"

namespace tavu {

// The colours of a set are added one at a time with the palette window's add button.
inline constexpr TXmlList kPaletteXmlLists[] = {{"Palette", kXmlListByHand}};
inline constexpr TXmlLimits kPaletteXmlLimits{kXmlFewChildren, kPaletteXmlLists};

// Replaces set by the file's entries. False, leaving set as it was, when there is no file or it is
// not well-formed XML. A file without a "Palette" element answers true and leaves set alone. A
// "Color" element with a channel that is not a whole number is skipped; the others load, with
// channels clamped to 0 to 255. damaged (when given) is set when the file exists but could not be
// read or holds no "Palette" element, so that the caller leaves such a file alone. refusal (when given)
// names the limit of support/xml_shape.h that a file refused for its shape broke.
bool ReadPaletteFile(const std::string& path, CPaletteSet* set, bool* damaged = nullptr,
                     TXmlRefusal* refusal = nullptr);
// Writes the set through a temporary file renamed over path; false when anything failed, the old
// file then left as it was.
bool WritePaletteFile(const std::string& path, const CPaletteSet& set);

}  // namespace tavu
