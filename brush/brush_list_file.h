// Brush sets in XML files ("brush.xml" and "brushA.xml" to "brushE.xml" in the settings folder):
// a root "Brushes" with one "Brush" element per brush, its fields as attributes.
#pragma once

#include <tinyxml.h>

#include <string>
#include <vector>

#include "document/brush_info.h"
#include "support/xml_shape.h"

namespace tavu {

// The brushes of a set are added one at a time through the brush design window.
inline constexpr TXmlList kBrushListXmlLists[] = {{"Brushes", kXmlListByHand}};
inline constexpr TXmlLimits kBrushListXmlLimits{kXmlFewChildren, kBrushListXmlLists};

// Writes the set over the file at path (Shift-JIS) through a temporary file, so a failed write
// leaves the old file whole. False when the file could not be written.
bool WriteBrushListXml(const std::string& path, const std::vector<CBrushInfo>& brushes);

// Fills brushes from the file at path. A missing or unparsable file, or one without a "Brushes"
// element, answers false and leaves the list alone; otherwise the list is replaced by the brushes
// found, and the answer is true when at least one of them read without a conversion failure. Sizes,
// minimum widths, pressure exponents and opacities are kept inside their ranges, so a damaged or
// shared file cannot make a huge brush. A file refused for its shape (support/xml_shape.h) is not
// parsed; the limit it broke goes to *refusal (when given).
bool ReadBrushListXml(const std::string& path, std::vector<CBrushInfo>& brushes,
                      TXmlRefusal* refusal = nullptr);

// The two halves of those: the document of a set, and a set from a parsed document (the same
// answers as ReadBrushListXml once the file has been read and parsed).
void BuildBrushListDocument(const std::vector<CBrushInfo>& brushes, TiXmlDocument* document);
bool ReadBrushListDocument(const TiXmlDocument& document, std::vector<CBrushInfo>& brushes);

// The type's name in the file, and the type a name reads back as.
const char* BrushTypeName(int8_t type);
int8_t BrushTypeFromName(const std::string& name);

}  // namespace tavu
