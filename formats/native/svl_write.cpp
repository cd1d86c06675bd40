#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "document/manga_engine.h"
#include "formats/images/date_texts.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/pixel_streams.h"
#include "formats/native/svl_document.h"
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
#include "support/xml_save_file.h"
#include "view/render_document.h"

namespace tavu {

namespace {

const char* HalftoneName(uint8_t type) {
    static const char* const kNames[] = {"none", "circle", "xline", "yline"};
    return type <= 3 ? kNames[type] : nullptr;
}

void WriteTime(TiXmlElement* e, std::time_t t) {
    SetXmlInt(e, "time", int32_t(t));
    e->SetAttribute("timeString", FormatDateTimeIso(t));
}

void WriteThumbnail(CMangaEngine* document, CPackerEncode* chunks, TiXmlElement* root) {
    NRECT size;
    FitSizeKeepAspect(256, 256, document->width, document->height, &size);
    CImage32 thumb;
    TiXmlElement e("Thumb");
    if (size.width > 0 && size.height > 0 && thumb.Resize(size.width, size.height)) {
        RenderDocumentImage(document, &thumb);
        std::vector<uint8_t> pixels(size_t(thumb.width) * size_t(thumb.height) * 4);
        for (int32_t y = 0; y < thumb.height; ++y)
            std::memcpy(pixels.data() + size_t(y) * size_t(thumb.width) * 4, thumb.pixels + thumb.RowOffset(y) / 4,
                        size_t(thumb.width) * 4);
        chunks->WriteChunk(pixels.data(), int64_t(pixels.size()), "thumb", kChunkZlib);
    }
    SetXmlInt(&e, "width", thumb.width);
    SetXmlInt(&e, "height", thumb.height);
    e.SetAttribute("bin", "thumb");
    root->InsertEndChild(e);
}

void WritePoint(TiXmlElement* parent, double x, double y) {
    TiXmlElement p("point");
    SetXmlReal(&p, "x", x);
    SetXmlReal(&p, "y", y);
    parent->InsertEndChild(p);
}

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

void WriteLayer(const CMangaLayer& layer, int32_t index, CPackerEncode* chunks, TiXmlElement* layers) {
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
    e.SetAttribute("binType", "2");
    const std::string bin = "layer" + IntToString(index) + "img";
    e.SetAttribute("bin", bin);
    const char* type = "32bpp";
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            WriteLayerPixels(layer.tiles32, chunks, bin);
            break;
        case CMangaLayer::kKind8:
            WriteLayerPixels(layer.tiles8, chunks, bin);
            e.SetAttribute("color", UIntToHex(p.color, 8));
            if (const char* halftone = HalftoneName(p.halftoneType)) e.SetAttribute("halftoneType", halftone);
            SetXmlInt(&e, "halftoneLine", p.halftoneLine);
            type = "8bpp";
            break;
        case CMangaLayer::kKind1:
            WriteLayerPixels(layer.tiles1, chunks, bin);
            e.SetAttribute("color", UIntToHex(p.color, 8));
            type = "1bpp";
            break;
        default:
            WriteVectorObjectsXml(layer, &e, chunks, "layer" + IntToString(index) + "vector");
            type = "vector";
            break;
    }
    e.SetAttribute("type", type);
    layers->InsertEndChild(e);
}

}  // namespace

bool SaveSvl(CMangaEngine* document, const std::string& path, TProgressCallback progress) {
    const std::string binPath = SvlBinaryPath(path);
    if (binPath == path) return false;
    // What a killed save left behind goes first; a read-only part is not replaced.
    TidySvlCompanions(path);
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

    TiXmlDocument xml;
    xml.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("Sorvel");
    SetXmlInt(&root, "width", document->width);
    SetXmlInt(&root, "height", document->height);
    SetXmlInt(&root, "dpi", document->GetDpi());
    SetXmlInt(&root, "layerCount", document->layerCount);
    root.SetAttribute("binId", id);

    const std::time_t now = std::time(nullptr);
    if (document->createTime == 0) document->createTime = int32_t(now);
    TiXmlElement created("CreateTime");
    WriteTime(&created, document->createTime);
    root.InsertEndChild(created);
    TiXmlElement updated("UpdateTime");
    WriteTime(&updated, now);
    ++document->rev;
    SetXmlInt(&updated, "rev", document->rev);
    root.InsertEndChild(updated);

    WriteThumbnail(document, &chunks, &root);
    WriteSnaps(*document, &root);

    TiXmlElement layers("Layers");
    SetXmlInt(&layers, "active", document->GetLayerCount() > 0 ? document->GetActiveLayerIndex() : -1);
    const int32_t count = document->GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        ReportProgressStep(progress, i, count);
        if (const CMangaLayer* layer = document->GetLayerAt(i)) WriteLayer(*layer, i, &chunks, &layers);
    }
    root.InsertEndChild(layers);
    xml.InsertEndChild(root);

    // The companion is whole on the disk, under its own name, before the XML part that names it
    // replaces the old one: that replacement switches the document to the new pair.
    if (!chunks.Close()) return false;
    const std::string text = PrintXmlDocument(xml);
    platform::SaveFile xmlFile;
    bool written = xmlFile.Open(path);
    if (written && std::fwrite(text.data(), 1, text.size(), xmlFile.Stream()) != text.size()) {
        platform::NoteSaveError(errno ? errno : EIO);
        written = false;
    }
    if (!written || !xmlFile.Commit()) {
        xmlFile.Discard();
        platform::RemoveFile(pending);
        return false;
    }
    // The new companion takes the usual name. Should that fail, the document still reads whole
    // (from the companion's own name) and the next save puts it in place.
    platform::RenamePath(pending, binPath);
    return true;
}

}  // namespace tavu
