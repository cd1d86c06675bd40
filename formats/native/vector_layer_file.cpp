/*
 * Turns one vector layer into a standalone XML document under the root "VL" and back. Export
 * builds the whole tree in memory before saving it. Import parses the file, weighs the objects
 * against the document memory limit and only then lets the object reader append to the layer. The
 * memory check and the picture listing need nothing but the parsed tree, so a caller can run them
 * before it has a layer to fill.
 */
#include "formats/native/vector_layer_file.h"

#include <algorithm>
#include <cstring>

#include "formats/images/picture_decode.h"
#include "formats/images/picture_failure.h"
#include "formats/native/document_memory.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "support/base64.h"
#include "support/xml_access.h"
#include "support/xml_save_file.h"

namespace tavu {

bool WriteVectorLayerXml(int32_t canvasWidth, int32_t canvasHeight, const CMangaLayer& layer, TiXmlDocument* xml) {
    xml->InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("VL");
    SetXmlInt(&root, "w", canvasWidth);
    SetXmlInt(&root, "h", canvasHeight);
    const bool ok = WriteVectorObjectsXml(layer, &root, EObjectRasters::kInline);
    // InsertEndChild stores a copy of the element, so "VL" has to be complete by now: objects
    // added to root later would not reach the document.
    xml->InsertEndChild(root);
    return ok;
}

bool ExportVectorLayerFile(int32_t canvasWidth, int32_t canvasHeight, const CMangaLayer& layer,
                           const std::string& path) {
    TiXmlDocument xml;
    const bool built = WriteVectorLayerXml(canvasWidth, canvasHeight, layer, &xml);
    // The save stands on the left of && so that it runs even when a picture could not be encoded.
    // The file then holds the other objects and the result is still false.
    return SaveXmlDocument(xml, path) && built;
}

namespace {

// What the objects of "VL" need at once, weighed before any is made.
int64_t VectorLayerPeakBytes(const TiXmlElement* root) {
    CMemoryCount count;
    // Without chunks the count covers the objects but not their rasters, whose sizes are known
    // only as each is read.
    CountVectorObjectsBytes(root, nullptr, "", &count);
    return count.Peak();
}

}  // namespace

const TiXmlElement* VectorLayerRoot(const TiXmlDocument& xml) {
    const TiXmlElement* root = xml.FirstChildElement("VL");
    if (!root) SetPictureFailure("RVL: the file holds no vector layer");
    return root;
}

bool VectorLayerXmlFits(const TiXmlDocument& xml) {
    const TiXmlElement* root = xml.FirstChildElement("VL");
    return !root || AllowDocumentMemory(VectorLayerPeakBytes(root));
}

std::vector<TInlinePicture> VectorLayerInlinePictures(const TiXmlDocument& xml) {
    std::vector<TInlinePicture> pictures;
    const TiXmlElement* root = xml.FirstChildElement("VL");
    if (!root) return pictures;
    // A header lies at a picture's start: the first bytes are decoded alone, the whole only when a
    // JPEG's frame header comes later than they reach.
    constexpr size_t kHeadText = size_t(1) << 18;
    for (const TiXmlElement* s = root->FirstChildElement("S"); s; s = s->NextSiblingElement("S")) {
        if (GetXmlAttribute(s, "type") != "img") continue;
        const std::string ext = GetXmlAttribute(s, "ext");
        const char* text = s->Attribute("data");
        if (!text || !IsKnownPictureExt(ext)) continue;
        const size_t length = std::strlen(text);
        TInlinePicture picture;
        // Four Base64 characters carry three bytes: 4000 characters count as 3000. Padding is not
        // subtracted, so padded text counts up to two bytes high.
        picture.bytes = int64_t(length / 4 * 3);
        std::vector<uint8_t> head;
        // Cut to whole groups of four so that the prefix decodes on its own: 10 characters give 8,
        // and a long text gives 262144, or 196608 bytes.
        const size_t first = std::min(length, kHeadText) / 4 * 4;
        bool known = DecodeBase64(text, int64_t(first), &head) &&
                     PictureBytesSize(head.data(), head.size(), ext, &picture.width, &picture.height);
        if (!known && first < length)
            known = DecodeBase64(text, int64_t(length), &head) &&
                    PictureBytesSize(head.data(), head.size(), ext, &picture.width, &picture.height);
        if (known) pictures.push_back(picture);
    }
    return pictures;
}

bool ReadVectorLayerXml(CMangaLayer* layer, const TiXmlDocument& xml, const CFontList* fonts,
                        TProgressCallback progress, int32_t* canvasWidth, int32_t* canvasHeight) {
    const TiXmlElement* root = VectorLayerRoot(xml);
    if (!root) return false;
    auto side = [](int32_t v) { return v <= 0 ? 0 : std::min(v, 32760); };
    if (canvasWidth) *canvasWidth = side(XmlInt(root, "w", 0));
    if (canvasHeight) *canvasHeight = side(XmlInt(root, "h", 0));
    // The objects' pictures and texts share what the objects leave.
    const int64_t peak = VectorLayerPeakBytes(root);
    // A refusal here comes after the canvas size was handed out but before the layer is touched.
    if (!AllowDocumentMemory(peak)) return false;
    int64_t spare = DocumentMemoryLimit() - peak;
    return ReadVectorObjectsXml(layer, root, nullptr, "", fonts, progress, &spare);
}

bool ImportVectorLayerFile(CMangaLayer* layer, const std::string& path, const CFontList* fonts,
                           TProgressCallback progress, int32_t* canvasWidth, int32_t* canvasHeight) {
    TiXmlDocument xml;
    if (!LoadNativeXmlFile(&xml, path)) return false;
    return ReadVectorLayerXml(layer, xml, fonts, progress, canvasWidth, canvasHeight);
}

}  // namespace tavu
