// The vector-layer file (".rvl"): one XML file whose root "VL" carries the canvas size of the
// exporting document ("w", "h") and one "S" element per object of a vector layer, pictures inline.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/progress.h"

namespace tavu {

class CFontList;
class CMangaLayer;

// Builds the declaration and "VL" into the empty document; false when a picture could not be encoded.
bool WriteVectorLayerXml(int32_t canvasWidth, int32_t canvasHeight, const CMangaLayer& layer, TiXmlDocument* xml);
// Writes the file through a temporary file beside it; false when the file was not written whole (the
// previous file then stays) or a picture could not be encoded.
bool ExportVectorLayerFile(int32_t canvasWidth, int32_t canvasHeight, const CMangaLayer& layer,
                           const std::string& path);

// The root "VL" of a parsed file; null, with the reason noted for the open's message
// (formats/images/picture_failure.h), when the file has none.
const TiXmlElement* VectorLayerRoot(const TiXmlDocument& xml);
// False, the reason noted (document_memory.h), when the objects of "VL" need more memory than a
// document may take or the program can still have; true without a "VL" root.
bool VectorLayerXmlFits(const TiXmlDocument& xml);
// An inline picture of an object of "VL": the bytes it decodes from, and the width and height its
// header declares.
struct TInlinePicture {
    int64_t bytes = 0;
    int32_t width = 0, height = 0;
};
// The inline pictures of the objects of "VL" whose headers can be read, in order, known before any
// of them is decoded: what importing the file makes of them can be weighed first. Empty without
// a "VL" root.
std::vector<TInlinePicture> VectorLayerInlinePictures(const TiXmlDocument& xml);

// Appends the objects of "VL" to the vector layer; false without a "VL" root (the reason noted), and, the
// layer unchanged and the reason noted (document_memory.h), when its objects need more memory than a document
// may take or the program can still have. canvasWidth and canvasHeight, when given, receive the exporting
// canvas size clamped to 1 .. 32760 (0 when the file has none).
bool ReadVectorLayerXml(CMangaLayer* layer, const TiXmlDocument& xml, const CFontList* fonts,
                        TProgressCallback progress, int32_t* canvasWidth = nullptr, int32_t* canvasHeight = nullptr);
// The same from the file; false, the layer unchanged, when it cannot be read or parsed.
bool ImportVectorLayerFile(CMangaLayer* layer, const std::string& path, const CFontList* fonts,
                           TProgressCallback progress, int32_t* canvasWidth = nullptr,
                           int32_t* canvasHeight = nullptr);

}  // namespace tavu
