/*
 * Writes a document as two parts: a binary companion made of chunks, and an XML part that refers
 * to them by name. SaveSvl stamps the document, streams the chunks into a companion under a
 * pending name, prints and commits the XML part that names it, and only then renames the
 * companion. The XML and chunk writers share no state beyond the document; they agree because both
 * build the chunk names from the layer index. Both work a layer at a time, which keeps the extra
 * memory small, and SvlSaveWorkingBytes estimates it.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "document/manga_engine.h"
#include "formats/images/date_texts.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/pixel_streams.h"
#include "formats/native/save_weight.h"
#include "formats/native/svl_document.h"
#include "formats/native/svl_parts.h"
#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "image/bit_stream.h"
#include "image/size_fit.h"
#include "platform/fs_file.h"
#include "platform/fs_save_file.h"
#include "support/hex_text.h"
#include "support/number_text.h"
#include "support/path_text.h"
#include "support/xml_access.h"
#include "support/textcode/utf8_valid.h"
#include "support/xml_save_file.h"
#include "view/render_document.h"

namespace tavu {

namespace {

// The order matches the table in ReadRasterLayer, where the position is the type number. A type
// above 3 gives null, and LayerElement then leaves the attribute out.
const char* HalftoneName(uint8_t type) {
    static const char* const kNames[] = {"none", "circle", "xline", "yline"};
    return type <= 3 ? kNames[type] : nullptr;
}

void WriteTime(TiXmlElement* e, std::time_t t) {
    SetXmlInt(e, "time", int32_t(t));
    e->SetAttribute("timeString", FormatDateTimeIso(t));
}

// The thumbnail: the canvas fitted into 256 x 256.
NRECT ThumbnailSize(const CMangaEngine& document) {
    NRECT size;
    FitSizeKeepAspect(256, 256, document.width, document.height, &size);
    // If either side comes out below 1 both become 0, so WriteThumbnailChunk needs to test only
    // the width. The Thumb element is still written, with zero sizes that ReadSvlThumbnail
    // refuses.
    if (size.width < 1 || size.height < 1) size.width = size.height = 0;
    return size;
}

void WriteThumbnailElement(const CMangaEngine& document, TiXmlElement* root) {
    const NRECT size = ThumbnailSize(document);
    TiXmlElement e("Thumb");
    SetXmlInt(&e, "width", size.width);
    SetXmlInt(&e, "height", size.height);
    e.SetAttribute("bin", "thumb");
    root->InsertEndChild(e);
}

// The thumbnail's pixels, rows top to bottom, compressed as they are written.
void WriteThumbnailChunk(CMangaEngine* document, CPackerEncode* chunks) {
    const NRECT size = ThumbnailSize(*document);
    CImage32 thumb;
    if (size.width < 1 || !thumb.Resize(size.width, size.height)) return;
    RenderDocumentImage(document, &thumb);
    if (!chunks->BeginChunk("thumb", kChunkZlib)) return;
    // Each row goes in as exactly width * 4 bytes, without any row padding, because
    // ReadSvlThumbnail expects row y at y * width * 4: at a width of 256, row 2 starts at byte
    // 2048.
    for (int32_t y = 0; y < thumb.height; ++y)
        chunks->Append(thumb.pixels + thumb.RowOffset(y) / 4, int64_t(thumb.width) * 4);
    chunks->EndChunk();
}

void WritePoint(TiXmlElement* parent, double x, double y) {
    TiXmlElement p("point");
    SetXmlReal(&p, "x", x);
    SetXmlReal(&p, "y", y);
    parent->InsertEndChild(p);
}

// Each kind writes the attributes ReadSnaps looks for under its type. Two forms share kRadial, so
// radialKind decides between "radial", with one centre, and "vanish", with a list of points.
void WriteSnaps(const CMangaEngine& document, TiXmlElement* root) {
    TiXmlElement snaps("Snaps");
    for (const CSnapData& snap : document.snaps) {
        TiXmlElement e("Snap");
        SetXmlAttributeUtf8(&e, "name", snap.name.c_str());
        if (snap.kind == CSnapData::kParallel) {
            e.SetAttribute("type", "para");
            SetXmlReal(&e, "rad", snap.angle);
        } else if (snap.kind == CSnapData::kRadial && snap.radialKind == 0) {
            e.SetAttribute("type", "radial");
            SetXmlInt(&e, "x", snap.centerX);
            SetXmlInt(&e, "y", snap.centerY);
        } else if (snap.kind == CSnapData::kRadial && snap.radialKind == 1) {
            e.SetAttribute("type", "vanish");
            for (const auto& p : snap.points) WritePoint(&e, p.x, p.y);
        } else if (snap.kind == CSnapData::kCircle) {
            e.SetAttribute("type", "circle");
            SetXmlInt(&e, "x", snap.centerX);
            SetXmlInt(&e, "y", snap.centerY);
        } else if (snap.kind == CSnapData::kCurve) {
            e.SetAttribute("type", "curve");
            SetXmlBool(&e, "ellipse", snap.ellipse);
            for (const auto& p : snap.curvePoints) WritePoint(&e, p.x, p.y);
        }
        snaps.InsertEndChild(e);
    }
    root->InsertEndChild(snaps);
}

// The layer's tiles go into the file as each is compressed.
template <class Grid>
void WriteLayerPixels(const Grid& grid, CPackerEncode* chunks, const std::string& name) {
    if (chunks->BeginChunk(name)) WriteTileStream(grid, chunks);
    chunks->EndChunk();
}

// Layer 3 gets the chunk "layer3img". The reader takes the name from the bin attribute, so
// LayerElement and WriteLayerChunks must both pass the same index.
std::string LayerChunkName(int32_t index) { return "layer" + IntToString(index) + "img"; }
// Layer 3's objects get the prefix "layer3vector". ReadSvlDocument and CountSvlDocumentBytes
// rebuild this text from the element's position among the layers, so all three places must change
// together.
std::string ObjectChunkPrefix(int32_t index) { return "layer" + IntToString(index) + "vector"; }

void WriteLayerChunks(const CMangaLayer& layer, int32_t index, CPackerEncode* chunks) {
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            WriteLayerPixels(layer.tiles32, chunks, LayerChunkName(index));
            break;
        case CMangaLayer::kKind8:
            WriteLayerPixels(layer.tiles8, chunks, LayerChunkName(index));
            break;
        case CMangaLayer::kKind1:
            WriteLayerPixels(layer.tiles1, chunks, LayerChunkName(index));
            break;
        default:
            WriteVectorObjectChunks(layer, chunks, ObjectChunkPrefix(index));
            break;
    }
}

TiXmlElement LayerElement(const CMangaLayer& layer, int32_t index) {
    const TMangaLayerProp& p = layer.prop;
    TiXmlElement e("Layer");
    SetXmlInt(&e, "ofsx", p.ofsx);
    SetXmlInt(&e, "ofsy", p.ofsy);
    SetXmlInt(&e, "width", layer.GetWidth());
    SetXmlInt(&e, "height", layer.GetHeight());
    e.SetAttribute("mode", LayerModeToName(p.mode));
    SetXmlInt(&e, "alpha", p.alpha);
    SetXmlBool(&e, "visible", p.visible);
    SetXmlBool(&e, "protectAlpha", p.protectAlpha);
    SetXmlBool(&e, "locked", p.locked);
    SetXmlBool(&e, "clipping", p.clipping);
    SetXmlBool(&e, "masking", p.masking);
    SetXmlInt(&e, "maskingType", p.maskingType);
    SetXmlInt(&e, "group", layer.group);
    SetXmlInt(&e, "id", layer.id);
    SetXmlBool(&e, "draft", p.draft);
    SetXmlAttributeUtf8(&e, "name", p.name.c_str());
    if (layer.IsVector()) {
        SetXmlInt(&e, "vectorCount", layer.vectorCount);
        e.SetAttribute("aa", VectorAAToName(p.aa));
    }
    // Marks the chunk as a tile stream, which is what WriteLayerPixels writes; with another value
    // the reader would take the same bytes for rows.
    e.SetAttribute("binType", "2");
    e.SetAttribute("bin", LayerChunkName(index));
    const char* type = "32bpp";
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            break;
        case CMangaLayer::kKind8:
            e.SetAttribute("color", UIntToHex(p.color, 8));
            if (const char* halftone = HalftoneName(p.halftoneType)) e.SetAttribute("halftoneType", halftone);
            SetXmlInt(&e, "halftoneLine", p.halftoneLine);
            type = "8bpp";
            break;
        case CMangaLayer::kKind1:
            e.SetAttribute("color", UIntToHex(p.color, 8));
            type = "1bpp";
            break;
        default:
            WriteVectorObjectsXml(layer, &e, EObjectRasters::kInChunks, ObjectChunkPrefix(index));
            type = "vector";
            break;
    }
    e.SetAttribute("type", type);
    return e;
}

// Where the layers' elements go in the printed head of the XML part: an element name no document
// writes, so that the line cannot occur anywhere else.
constexpr const char* kLayersMark = "SorvelLayersFollow";

bool WriteText(const std::string& text, std::FILE* out) {
    return text.empty() || std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// An element printed as it is printed inside a whole document at that depth: four spaces a level.
std::string PrintElementAt(const TiXmlElement& element, int depth) {
    // The element is printed on its own, as if at the top level, and then every line is shifted
    // right: depth 2 puts eight spaces before each.
    TiXmlPrinter printer;
    element.Accept(&printer);
    const std::string& lines = printer.Str();
    const std::string indent(size_t(depth) * 4, ' ');
    std::string text;
    text.reserve(lines.size() + indent.size() * 8);
    for (size_t at = 0; at < lines.size();) {
        // The end is one past the newline, or the end of the text when the last line has none. For
        // "<a>\n</a>", eight characters, the first pass ends at 4; the second finds no newline,
        // min turns npos into 7, and it ends at 8.
        const size_t end = std::min(lines.find('\n', at), lines.size() - 1) + 1;
        text += indent;
        text.append(lines, at, end - at);
        at = end;
    }
    return MakeValidUtf8(std::move(text));
}

}  // namespace

// Call it once for each save and before PrintSvlXml, which prints the createTime and rev changed
// here. A file without a creation time reads as 0, so its next save fills one in.
TSvlSaveStamp StampSvlSave(CMangaEngine* document, const std::string& binId) {
    TSvlSaveStamp stamp;
    stamp.now = std::time(nullptr);
    stamp.binId = binId;
    if (document->createTime == 0) document->createTime = int32_t(stamp.now);
    ++document->rev;
    return stamp;
}

bool PrintSvlXml(const CMangaEngine& document, const TSvlSaveStamp& stamp, std::FILE* out) {
    TiXmlDocument head;
    head.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("Sorvel");
    SetXmlInt(&root, "width", document.width);
    SetXmlInt(&root, "height", document.height);
    SetXmlInt(&root, "dpi", document.GetDpi());
    SetXmlInt(&root, "layerCount", document.layerCount);
    if (!stamp.binId.empty()) root.SetAttribute("binId", stamp.binId);
    TiXmlElement created("CreateTime");
    WriteTime(&created, document.createTime);
    root.InsertEndChild(created);
    TiXmlElement updated("UpdateTime");
    WriteTime(&updated, stamp.now);
    SetXmlInt(&updated, "rev", document.rev);
    root.InsertEndChild(updated);
    WriteThumbnailElement(document, &root);
    WriteSnaps(document, &root);
    const int32_t count = document.GetLayerCount();
    TiXmlElement layers("Layers");
    // An empty document writes -1; ReadSvlDocument raises it to 0 after adding an empty layer of
    // its own.
    SetXmlInt(&layers, "active", count > 0 ? document.GetActiveLayerIndex() : -1);
    if (count > 0) layers.InsertEndChild(TiXmlElement(kLayersMark));
    root.InsertEndChild(layers);
    head.InsertEndChild(root);
    const std::string text = PrintXmlDocument(head);
    if (count == 0) return WriteText(text, out);
    // The layers' elements are printed one at a time in place of the mark: the part is never held
    // whole, whatever its objects add up to.
    const std::string mark = std::string(8, ' ') + "<" + kLayersMark + " />\n";
    // The mark is searched for as a full line, with its eight spaces and its newline, so that
    // cutting it out leaves no blank line. Should the printer lay it out otherwise, the save fails
    // here instead of writing a part without its layers.
    const size_t at = text.find(mark);
    if (at == std::string::npos) return false;
    if (!WriteText(text.substr(0, at), out)) return false;
    for (int32_t i = 0; i < count; ++i) {
        const CMangaLayer* layer = document.GetLayerAt(i);
        if (layer && !WriteText(PrintElementAt(LayerElement(*layer, i), 2), out)) return false;
    }
    return WriteText(text.substr(at + mark.size()), out);
}

void WriteSvlChunks(CMangaEngine* document, CPackerEncode* chunks, TProgressCallback progress) {
    WriteThumbnailChunk(document, chunks);
    const int32_t count = document->GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        ReportProgressStep(progress, i, count);
        // A null layer is skipped here and in PrintSvlXml alike while the index still advances, so
        // the names in both parts keep matching.
        if (const CMangaLayer* layer = document->GetLayerAt(i)) WriteLayerChunks(*layer, i, chunks);
    }
}

int64_t SvlSaveWorkingBytes(const CMangaEngine& document) {
    // The file's buffers and a margin for the small blocks along the way (names, headers, the
    // head of the XML part).
    constexpr int64_t kFixed = int64_t(1) << 20;
    int64_t widest = document.width;
    int64_t xml = 0;
    for (int32_t i = 0; i < document.GetLayerCount(); ++i) {
        const CMangaLayer* layer = document.GetLayerAt(i);
        if (!layer) continue;
        widest = std::max<int64_t>(widest, layer->GetWidth());
        if (!layer->IsVector()) continue;
        // The largest layer counts, not the sum, because PrintSvlXml holds the element of one
        // layer at a time.
        xml = std::max(xml, VectorObjectsXmlBytes(*layer));
        for (int32_t k = 0; k < layer->objects.Count(); ++k)
            if (const CMangaVector* v = layer->objects.Get(k)) widest = std::max<int64_t>(widest, v->rect.width);
    }
    int64_t snaps = 0;
    // Snaps are added up, since they all sit in the head, which is held whole: a curve with 10
    // points counts 1024 + 5120 = 6144 bytes.
    for (const CSnapData& snap : document.snaps) snaps += 1024 + int64_t(snap.curvePoints.size()) * 512;
    const NRECT thumbnail = ThumbnailSize(document);
    // The larger of the two, not their sum: the thumbnail's image is released when
    // WriteThumbnailChunk returns, before the first layer's pixels are written.
    const int64_t writing = std::max(DocumentImageBytes(document, thumbnail.width, thumbnail.height),
                                     CPackerEncode::WorkingBytes() + PixelStreamWorkingBytes(widest));
    return kFixed + writing + xml + snaps;
}

bool SaveSvl(CMangaEngine* document, const std::string& path, TProgressCallback progress) {
    const std::string binPath = SvlBinaryPath(path);
    // With equal paths one part would overwrite the other.
    if (binPath == path) return false;
    // What a killed save left behind goes first; a read-only part is not replaced.
    TidySvlCompanions(path);
    // Both parts are checked before any new file is made, as the save would replace either one;
    // the first error found is the one noted.
    int readOnly = platform::ReadOnlyFileError(path);
    if (readOnly == 0) readOnly = platform::ReadOnlyFileError(binPath);
    if (readOnly != 0) {
        std::string folder = GetPathFolder(path);
        if (!folder.empty()) folder.pop_back();
        platform::NoteSaveError(readOnly, folder);
        return false;
    }
    // The new companion has a name of its own until the XML part that names it is in place.
    const std::string id = NewSvlCompanionId();
    const std::string pending = PendingSvlCompanionPath(path, id);
    CPackerEncode chunks;
    if (!chunks.Open(pending)) return false;
    const TSvlSaveStamp stamp = StampSvlSave(document, id);
    WriteSvlChunks(document, &chunks, progress);
    // The companion is whole on the disk, under its own name, before the XML part that names it
    // replaces the old one: that replacement switches the document to the new pair.
    if (!chunks.Close()) return false;
    platform::SaveFile xmlFile;
    bool written = xmlFile.Open(path);
    if (written && !PrintSvlXml(*document, stamp, xmlFile.Stream())) {
        // PrintSvlXml can also return false with no system error, when the mark is not found; EIO
        // then serves as the reason.
        platform::NoteSaveError(errno ? errno : EIO);
        written = false;
    }
    // Either failure comes before the switch to the new pair, so the old XML part still names the
    // old companion, and the pending one is removed because nothing refers to it.
    if (!written || !xmlFile.Commit()) {
        xmlFile.Discard();
        platform::RemoveFile(pending);
        return false;
    }
    // The new companion takes the usual name. Should that fail, the document still reads whole
    // (from the companion's own name) and the next save puts it in place.
    platform::RenamePath(pending, binPath);
    // The save has succeeded whatever the rename gave: the committed XML part carries the id, from
    // which LoadParts finds the companion under its own name.
    return true;
}

}  // namespace tavu
