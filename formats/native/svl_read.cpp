/*
 * Builds a document in memory from its XML part and the chunks of its binary part, or fetches the
 * thumbnail alone. LoadSvl and LoadSvlThumbnail get both parts through LoadParts and hand them to
 * ReadSvlDocument or ReadSvlThumbnail, which can also be called with parts already in hand.
 * ReadSvlDocument weighs the memory first, then sets the canvas, the snaps and the layers. Each
 * layer gets its pixels or objects before its properties, because applying an offset can move
 * pixels; previews and histograms come last.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "document/manga_engine.h"
#include "formats/images/picture_failure.h"
#include "formats/native/document_memory.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/pixel_streams.h"
#include "formats/native/svl_document.h"
#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "image/image_tile.h"
#include "support/file_services.h"
#include "support/hex_text.h"
#include "support/number_text.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

// Adds one entry to the document's list for each Snap element, in file order. An element whose
// type matches no branch still adds one, with its name and the default values of CSnapData.
void ReadSnaps(const TiXmlElement* snaps, CMangaEngine* document) {
    for (const TiXmlElement* e = snaps->FirstChildElement("Snap"); e; e = e->NextSiblingElement("Snap")) {
        CSnapData snap;
        snap.name = GetXmlAttributeSjis(e, "name");
        const std::string type = GetXmlAttribute(e, "type");
        if (type == "para") {
            snap.kind = CSnapData::kParallel;
            snap.angle = XmlReal(e, "rad", 0.0);
        } else if (type == "radial" || type == "circle") {
            snap.kind = type == "radial" ? CSnapData::kRadial : CSnapData::kCircle;
            // The clamp comes before the cast because converting a double outside the range of
            // int32_t is undefined; an x of 3e9 becomes 2147483647.
            snap.centerX = int32_t(std::clamp(XmlReal(e, "x", 0.0), -2147483648.0, 2147483647.0));
            snap.centerY = int32_t(std::clamp(XmlReal(e, "y", 0.0), -2147483648.0, 2147483647.0));
        } else if (type == "vanish") {
            snap.kind = CSnapData::kRadial;
            snap.radialKind = 1;
            int32_t n = 0;
            // Reading stops at four points, and pointCount records how many were found: an element
            // with two points gives 2, one with six gives 4.
            for (const TiXmlElement* p = e->FirstChildElement("point"); p && n < 4;
                 p = p->NextSiblingElement("point"), ++n)
                snap.points[n] = CVector2<double>(XmlReal(p, "x", 0.0), XmlReal(p, "y", 0.0));
            snap.pointCount = n;
        } else if (type == "curve") {
            snap.kind = CSnapData::kCurve;
            snap.ellipse = XmlBool(e, "ellipse");
            for (const TiXmlElement* p = e->FirstChildElement("point"); p; p = p->NextSiblingElement("point"))
                snap.curvePoints.emplace_back(XmlReal(p, "x", 0.0), XmlReal(p, "y", 0.0));
        }
        document->snaps.push_back(std::move(snap));
    }
}

template <class Grid>
void ReadPixels(Grid* grid, CPackerDecode* chunks, const std::string& bin, bool tiles) {
    // When the chunk is missing or empty the grid stays as SetUpEmpty made it, so the layer opens
    // blank and the rest of the document still loads.
    TPackChunkHeader header;
    // A stored tile stream, as the program writes its layers, is read as its records come.
    CChunkReader reader;
    if (tiles && chunks->OpenStoredChunk(bin, &header, &reader)) {
        ReadTileStream(grid, &reader);
        return;
    }
    // A tile chunk also gets here when OpenStoredChunk turned it down, so both layouts need a
    // branch after the chunk is unpacked whole.
    std::vector<uint8_t> data;
    if (!chunks->FindChunk(bin, &header, &data) || data.empty()) return;
    if (tiles) ReadTileStream(grid, data.data(), int64_t(data.size()));
    else ReadRowStream(grid, data.data(), int64_t(data.size()));
}

// Returns null when the document adds no layer, and the caller then skips the element. The order
// matters: SetUpEmpty gives the grid its size before pixels are read into it, and ResizeLevels
// follows once they are in.
CMangaLayer* ReadRasterLayer(CMangaEngine* document, const TiXmlElement* e, uint8_t kind, int32_t w, int32_t h,
                             CPackerDecode* chunks) {
    int32_t index = 0;
    CMangaLayer* layer = kind == CMangaLayer::kKind32  ? document->AddLayer32(&index)
                         : kind == CMangaLayer::kKind8 ? document->AddLayer8(&index)
                                                       : document->AddLayer1(&index);
    if (!layer) return nullptr;
    layer->SetUpEmpty(kind, w, h);
    const bool tiles = GetXmlAttribute(e, "binType") == "2";
    const std::string bin = GetXmlAttribute(e, "bin");
    if (kind == CMangaLayer::kKind32) ReadPixels(&layer->tiles32, chunks, bin, tiles);
    else if (kind == CMangaLayer::kKind8) ReadPixels(&layer->tiles8, chunks, bin, tiles);
    else ReadPixels(&layer->tiles1, chunks, bin, tiles);
    layer->ResizeLevels();
    if (kind != CMangaLayer::kKind32) layer->prop.color = uint32_t(HexToInt(GetXmlAttribute(e, "color")));
    if (kind == CMangaLayer::kKind8) {
        const int32_t lines = XmlInt(e, "halftoneLine", 60);
        const std::string type = GetXmlAttribute(e, "halftoneType");
        static const char* const kNames[] = {"none", "circle", "xline", "yline"};
        // The position in kNames is the halftone number, in the order HalftoneName writes, so
        // "xline" sets type 2. A missing or unknown name matches nothing and SetHalftone is not
        // called. A line count below 5 is raised to 5.
        for (uint8_t t = 0; t < 4; ++t)
            if (type == kNames[t]) layer->SetHalftone(t, std::max(lines, 5), true);
    }
    return layer;
}

void ReadLayerProperties(const TiXmlElement* e, CMangaLayer* layer) {
    TMangaLayerProp& p = layer->prop;
    p.ofsx = std::clamp(XmlInt(e, "ofsx", 0), -kMaxLayerOffset, kMaxLayerOffset);
    p.ofsy = std::clamp(XmlInt(e, "ofsy", 0), -kMaxLayerOffset, kMaxLayerOffset);
    // CountSvlDocumentBytes foresees this move for offsets that are not multiples of 128: 256
    // needs none, 300 does. The offsets must be set before the call, which adds no shift of its
    // own and only brings the tiles onto the grid.
    if (layer->IsRaster() && !layer->IsOffsetTileAligned()) {
        layer->Offset(0, 0);
        // The tiles the move gave up are not kept for later: the open holds what it makes.
        FreeSpareTiles();
    }
    p.name = GetXmlAttributeSjis(e, "name");
    p.mode = uint8_t(LayerModeFromName(GetXmlAttribute(e, "mode")));
    // Clamped before it is narrowed: 300 becomes 255, where the cast alone would give 44.
    p.alpha = uint8_t(std::clamp(XmlInt(e, "alpha", 255), 0, 255));
    p.visible = StringToBoolDefault(GetXmlAttribute(e, "visible"), true);
    p.protectAlpha = StringToBoolDefault(GetXmlAttribute(e, "protectAlpha"), false);
    p.locked = StringToBoolDefault(GetXmlAttribute(e, "locked"), false);
    p.aa = uint8_t(VectorAAFromName(GetXmlAttribute(e, "aa")));
    p.clipping = StringToBoolDefault(GetXmlAttribute(e, "clipping"), false);
    p.masking = StringToBoolDefault(GetXmlAttribute(e, "masking"), false);
    p.maskingType = XmlInt(e, "maskingType", 0);
    layer->group = XmlInt(e, "group", -1);
    layer->id = XmlInt(e, "id", 0);
    p.draft = StringToBoolDefault(GetXmlAttribute(e, "draft"), false);
}

}  // namespace

bool ReadSvlDocument(CMangaEngine* document, const TiXmlDocument& xml, CPackerDecode* chunks,
                     const CFontList* fonts, TProgressCallback progress) {
    // Everything the document will hold is weighed before any of it is made.
    const int64_t need = CountSvlDocumentBytes(xml, *chunks);
    // Refusing here leaves the document untouched, since nothing has been set or added yet.
    if (!AllowDocumentMemory(need)) return false;
    // What the limit leaves above the estimate. Every vector layer is handed this same variable by
    // address, so they share one allowance instead of having one each.
    int64_t spare = DocumentMemoryLimit() - need;
    int32_t active = document->GetLayerCount() - 1;
    const TiXmlElement* root = xml.FirstChildElement("Sorvel");
    if (root) {
        document->InitCanvas(XmlInt(root, "width", 0), XmlInt(root, "height", 0));
        document->SetDpi(XmlInt(root, "dpi", 0));
        if (const TiXmlElement* e = root->FirstChildElement("CreateTime"))
            document->createTime = XmlInt(e, "time", 0);
        if (const TiXmlElement* e = root->FirstChildElement("UpdateTime")) document->rev = XmlInt(e, "rev", 0);
        if (const TiXmlElement* snaps = root->FirstChildElement("Snaps")) ReadSnaps(snaps, document);
        if (const TiXmlElement* layers = root->FirstChildElement("Layers")) {
            active = XmlInt(layers, "active", active);
            const int32_t count = CountXmlChildren(layers, "Layer");
            // Counts elements, not layers made, so a skipped element still advances it. Vector
            // chunks are looked up by this position: if element 1 is passed over, element 2 still
            // asks for "layer2vector", the prefix it was written with.
            int32_t i = 0;
            // Elements beyond what a document holds are passed over without being read.
            for (const TiXmlElement* e = layers->FirstChildElement("Layer");
                 e && document->GetLayerCount() < CMangaEngine::kMaxLayers; e = e->NextSiblingElement("Layer"), ++i) {
                ReportProgressStep(progress, i, count);
                const int32_t w = XmlInt(e, "width", 0), h = XmlInt(e, "height", 0);
                // The same test stands in CountSvlDocumentBytes, and the two must stay alike, or
                // layers would be made that were never weighed.
                if (w <= 0 || h <= 0 || w > kMaxLayerSide || h > kMaxLayerSide) continue;
                const std::string type = GetXmlAttribute(e, "type");
                CMangaLayer* layer = nullptr;
                if (type == "32bpp") {
                    layer = ReadRasterLayer(document, e, CMangaLayer::kKind32, w, h, chunks);
                } else if (type == "8bpp") {
                    layer = ReadRasterLayer(document, e, CMangaLayer::kKind8, w, h, chunks);
                } else if (type == "1bpp") {
                    layer = ReadRasterLayer(document, e, CMangaLayer::kKind1, w, h, chunks);
                } else if (type == "vector") {
                    int32_t index = 0;
                    layer = document->AddVectorLayer(&index);
                    if (layer) {
                        ReadVectorObjectsXml(layer, e, chunks, "layer" + IntToString(i) + "vector", fonts, nullptr,
                                             &spare);
                        layer->vectorCount = XmlInt(e, "vectorCount", layer->objects.Count());
                    }
                }
                if (!layer) continue;
                ReadLayerProperties(e, layer);
                layer->UpdatePreviews();
                if (layer->kind != CMangaLayer::kKind1 && layer->IsRaster()) layer->ComputeHistograms();
            }
        }
        // Kept apart from the real number of layers: the file's value is taken as it is, and the
        // number of layers read serves only when the attribute gives none.
        document->layerCount = XmlInt(root, "layerCount", document->GetLayerCount());
    }
    if (document->GetLayerCount() == 0) {
        int32_t index = 0;
        document->AddLayer32(&index);
    }
    // The document is new: its active layer's copy is made at its first use.
    document->SetActiveLayerCopyingLater(std::max(active, 0));
    return true;
}

namespace {

// Both parts of a two-file document; a missing binary part is said to the user. The XML part names
// the companion it belongs with (svl_companion.h). An XML part refused for its shape gives its reason
// and no other message.
bool LoadParts(const std::string& path, TiXmlDocument* xml, CPackerDecode* chunks) {
    bool refused = false;
    // A plain parse failure does not return at once. The companion is still looked for, with an
    // empty id, so that a missing one is reported to the user in this case too.
    const bool parsed = LoadNativeXmlFile(xml, path, &refused);
    if (refused) return false;
    const TiXmlElement* root = parsed ? xml->FirstChildElement("Sorvel") : nullptr;
    const std::string binPath = SvlCompanionPathFor(path, root ? GetXmlAttribute(root, "binId") : std::string());
    if (!PathExists(binPath)) {
        ShowMessageBox(nullptr, "BINARY part not found! \n\n" + SvlBinaryPath(path), kMessageIconWarning,
                       kMessageButtonsOk);
        return false;
    }
    if (!parsed) return false;
    // Cleared so that an error left by an earlier call is not given as the reason Load failed.
    errno = 0;
    if (chunks->Load(binPath)) return true;
    SetPictureFailureFromErrno("Cannot read the binary part");
    return false;
}

}  // namespace

// Returns false with the document untouched when a part cannot be loaded or the memory is refused;
// once reading has begun it runs to the end and returns true.
bool LoadSvl(CMangaEngine* document, const std::string& path, const CFontList* fonts, TProgressCallback progress) {
    TiXmlDocument xml;
    CPackerDecode chunks;
    if (!LoadParts(path, &xml, &chunks)) return false;
    return ReadSvlDocument(document, xml, &chunks, fonts, progress);
}

// The width and height returned are the canvas size, not the thumbnail's. They are set as soon as
// a root is found, so they are filled even when false is returned for a missing or bad thumbnail.
bool ReadSvlThumbnail(const TiXmlDocument& xml, CPackerDecode* chunks, CImage32* image, int32_t* width,
                      int32_t* height) {
    const TiXmlElement* root = xml.FirstChildElement("Sorvel");
    if (!root) return false;
    *width = XmlInt(root, "width", 0);
    *height = XmlInt(root, "height", 0);
    const TiXmlElement* thumb = root->FirstChildElement("Thumb");
    if (!thumb) return false;
    const int32_t w = XmlInt(thumb, "width", 0), h = XmlInt(thumb, "height", 0);
    // A thumbnail is at most 256 pixels a side; its chunk must hold every pixel, and one that
    // claims more than them is not decoded.
    if (w < 1 || h < 1 || w > 4096 || h > 4096) return false;
    const int64_t bytes = int64_t(w) * h * 4;
    TPackChunkHeader header;
    std::vector<uint8_t> data;
    if (!chunks->FindChunk(GetXmlAttribute(thumb, "bin"), &header, &data, bytes)) return false;
    if (int64_t(data.size()) < bytes) return false;
    if (!image->Resize(w, h)) return false;
    // The chunk's rows follow each other without padding, w * 4 bytes each, while the image has
    // its own row offsets; dividing RowOffset by 4 turns bytes into a pixel index.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(image->pixels + image->RowOffset(y) / 4, data.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    return true;
}

bool LoadSvlThumbnail(CImage32* image, const std::string& path, int32_t* width, int32_t* height) {
    TiXmlDocument xml;
    CPackerDecode chunks;
    if (!LoadParts(path, &xml, &chunks)) return false;
    return ReadSvlThumbnail(xml, &chunks, image, width, height);
}

}  // namespace tavu
