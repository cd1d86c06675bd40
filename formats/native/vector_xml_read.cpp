/*
 * Turns the S elements of a parsed XML tree into the vector objects of a layer.
 * ReadVectorObjectsXml adds an object, then ReadObject sets the properties common to the kinds and
 * chooses a reader by the type attribute. A raster comes from the chunk named by the prefix and
 * the element's position. When no chunks are given, a picture is decoded from its base64 attribute
 * and a text is laid out from its lines. Both draw on pixel budgets worked out anew before an
 * object is read, from the bytes still to spare, and the bytes used are taken off afterwards.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "formats/images/picture_decode.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/pixel_streams.h"
#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "support/base64.h"
#include "support/number_text.h"
#include "support/xml_access.h"
#include "vector/font_list.h"
#include "vector/text_balloon.h"

namespace tavu {

namespace {

using Prop = TMangaVectorProp;

// Bytes a read holds for each pixel of an embedded picture (the decoded picture, its tiles and
// reduced levels) and of a text laid out on reading (the drawing surface, the coverage, the raster
// and its copy, tiles and reduced levels).
constexpr int64_t kPictureBytesPerPixel = 10;
constexpr int64_t kTextBytesPerPixel = 20;

// The numbers of a point list; empty pieces are dropped and a piece that is not a number reads 0.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> values;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        // "1,,2" gives 1 and 2, while "1,a,2" gives 1, 0 and 2, so a bad number does not shift the
        // ones after it.
        if (end > start) values.push_back(StringToRealDefault(text.substr(start, end - start), 0.0));
        start = end + 1;
    }
    return values;
}

CMangaVector::Points PointPairs(const std::string& text) {
    const std::vector<double> v = Numbers(text);
    CMangaVector::Points points;
    // An incomplete last point is dropped.
    for (size_t i = 0; i + 1 < v.size(); i += 2) points.emplace_back(v[i], v[i + 1]);
    return points;
}

// Cuts towards zero and saturates at the ends of int32_t, since converting an out-of-range double
// is undefined. The tests are negated so that a NaN fails the first one and returns INT32_MIN
// instead of reaching the cast.
int32_t Truncate(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return int32_t(v);
}

template <class Grid>
bool FillGrid(Grid* grid, int32_t w, int32_t h, const std::vector<uint8_t>& data) {
    // The grid gets its size first because the stream call is given no width or height of its own.
    if (!grid->Resize(w, h)) return false;
    ReadRowStream(grid, data.data(), int64_t(data.size()));
    return true;
}

// The raster of a picture or text from its chunk; false when the chunk is missing. The size and
// depth are checked before the chunk is decoded, and the rows go straight into the object's grid.
bool ReadRasterChunk(CMangaVector* v, const TiXmlElement* s, CPackerDecode* chunks, const std::string& name,
                     int8_t kind) {
    TPackChunkHeader header;
    if (!chunks->LocateChunk(name, &header)) return false;
    const int bits = RasterChunkBits(s);
    const int32_t w = XmlInt(s, "width", 0), h = XmlInt(s, "height", 0);
    // The chunk exists but cannot be used, which still counts as found: true keeps ReadText from
    // laying the text out in its place. The same holds for an empty chunk below.
    if (bits == 0 || w < 1 || h < 1 || w > kMaxObjectRasterSide || h > kMaxObjectRasterSide) return true;
    std::vector<uint8_t> data;
    if (!chunks->FindChunk(name, &header, &data) || data.empty()) return true;
    if (bits == 32) {
        if (FillGrid(&v->tiles32, w, h, data)) v->SetImageTiles32(v->tiles32, kind);
    } else if (bits == 8) {
        if (FillGrid(&v->tiles8, w, h, data)) v->SetImageTiles8(v->tiles8, kind);
    } else {
        if (FillGrid(&v->tiles1, w, h, data)) v->SetImageTiles1(v->tiles1, kind);
    }
    return true;
}

// Reads the raster from the chunks if there are any, otherwise from the data attribute. A picture
// that fails to decode leaves the object in the layer, and its position, zoom and repeats are
// still read.
void ReadPicture(CMangaVector* v, const TiXmlElement* s, CPackerDecode* chunks, const std::string& name,
                 CPictureBudget* budget) {
    if (chunks) {
        ReadRasterChunk(v, s, chunks, name, Prop::kImage);
    } else {
        // The picture's text is read where the parsed file holds it, not copied: it is the size of
        // the picture's bytes and a third more.
        const char* text = s->Attribute("data");
        const std::string ext = GetXmlAttribute(s, "ext");
        std::vector<uint8_t> bytes;
        CImage32 image;
        // The steps run in order and stop at the first failure, so the source bytes are kept only
        // for a picture that was decoded and set. WriteInlinePicture later writes those bytes back
        // unchanged.
        if (text && IsKnownPictureExt(ext) && DecodeBase64(text, int64_t(std::strlen(text)), &bytes) &&
            DecodePictureBytes(bytes.data(), bytes.size(), ext, EPictureUse::kObjectImage, budget, &image) &&
            v->SetImage32(image, Prop::kImage))
            v->SetPictureData(bytes.data(), bytes.size(), ext);
    }
    v->SetPosition(Truncate(XmlReal(s, "x", 0)), Truncate(XmlReal(s, "y", 0)));
    v->prop.zoomx = XmlReal(s, "zoomx", 1.0);
    v->prop.zoomy = XmlReal(s, "zoomy", 1.0);
    v->prop.dpi = XmlInt(s, "dpi", 600);
    v->prop.repeatx = XmlInt(s, "repeatx", 1);
    v->prop.repeaty = XmlInt(s, "repeaty", 1);
}

// Fills in the balloon's settings and lines before any raster is made, because RenderText takes no
// arguments and can work only from what the object already holds.
void ReadText(CMangaVector* v, const TiXmlElement* s, CPackerDecode* chunks, const std::string& name,
              const CFontList* fonts) {
    v->InitText("");
    CTextBalloon& t = v->text;
    t.column = XmlBool(s, "column");
    t.bold = XmlBool(s, "bold");
    t.italic = XmlBool(s, "italic");
    t.strike = XmlBool(s, "strike");
    t.under = XmlBool(s, "under");
    const std::string unit = GetXmlAttribute(s, "unit");
    t.unitPixel = unit == "pixel";
    const std::string align = GetXmlAttribute(s, "align");
    // "right" is read as the same value as "bottom"; the writer puts out "bottom" for it. Any
    // other word, "top" included, gives 0.
    t.align = align == "center" ? 1 : (align == "bottom" || align == "right") ? 2 : 0;
    if (XmlHas(s, "edgeColor")) t.edgeColor = ColorFromHex(GetXmlAttribute(s, "edgeColor"));
    const std::string font = GetXmlAttributeSjis(s, "font");
    t.SetFont(font.c_str(), fonts ? fonts->GetCharSet(font) : 0);
    t.cs = XmlReal(s, "cs", 10.0);
    t.cm = XmlReal(s, "cm", 0.0);
    t.lm = XmlReal(s, "lm", 0.0);
    const int32_t x = Truncate(XmlReal(s, "ofsx", 0)), y = Truncate(XmlReal(s, "ofsy", 0));
    v->SetPosition(x, y);
    if (XmlHas(s, "edgePixel")) t.edgePixel = XmlInt(s, "edgePixel", 0);
    if (XmlHas(s, "rotRad")) t.rotRad = XmlReal(s, "rotRad", 0.0);
    const TiXmlElement* first = s->FirstChildElement("Line");
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement("Line")) {
        const std::string line = GetXmlAttributeSjis(e, "text");
        t.AddLine(line);
        // The first line replaces the name that ReadObject took from the name attribute.
        if (e == first) v->prop.name = line;
    }
    // A stored raster is preferred to a new layout. Without chunks, without a depth or with the
    // chunk missing, the text is laid out below. The position is set again on both paths, so the
    // file's offsets hold whatever setting the raster did to them.
    if (chunks && XmlHas(s, "bpp") && ReadRasterChunk(v, s, chunks, name, Prop::kText)) {
        v->SetPosition(x, y);
        return;
    }
    v->RenderText();
    v->SetPosition(x, y);
}

// Adds the gradients of a Fill element in file order. Layers of another type, such as the
// "texture" ones WriteFills puts out, are skipped.
void ReadFills(const TiXmlElement* fill, CFiller* fills) {
    for (const TiXmlElement* e = fill->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer")) {
        if (GetXmlAttribute(e, "type") != "grad") continue;
        const std::string grad = GetXmlAttribute(e, "grad"), wrap = GetXmlAttribute(e, "wrap");
        // The numbers here must match the order of the name tables in WriteFills. An unknown or
        // missing word gives 0, which is written as "linear", "clamp" and "forebg".
        const uint8_t shape = grad == "circle" ? 1 : grad == "circle2" ? 2 : 0;
        const uint8_t wrapMode = wrap == "repeat" ? 1 : wrap == "mirror" ? 2 : 0;
        const uint8_t fillMode = GetXmlAttribute(e, "fill") == "fore" ? 1 : 0;
        CFillerInfo* info = fills->AddGradient(
            XmlReal(e, "x0", 0), XmlReal(e, "y0", 0), ColorFromHex(GetXmlAttribute(e, "c0")), XmlReal(e, "x1", 0),
            XmlReal(e, "y1", 0), ColorFromHex(GetXmlAttribute(e, "c1")), shape, wrapMode, fillMode);
        if (info) info->visible = XmlBool(e, "visible");
    }
}

// Sets the common properties first, then the shape by type. A type that matches no branch leaves
// the object with the common properties and its fills.
void ReadObject(CMangaVector* v, const TiXmlElement* s, CPackerDecode* chunks, const std::string& chunkName,
                const CFontList* fonts,
                CPictureBudget* pictures) {
    TMangaVectorProp& p = v->prop;
    // Opaque black is the default because the writer leaves the attribute out for that colour.
    p.color = XmlHas(s, "c") ? ColorFromHex(GetXmlAttribute(s, "c")) : 0xff000000u;
    if (XmlHas(s, "rot")) v->rot = XmlReal(s, "rot", 0.0);
    p.aa = XmlBool(s, "aa");
    const std::string name = GetXmlAttributeSjis(s, "name");
    p.name = name;
    if (XmlHas(s, "visible")) p.visible = XmlBool(s, "visible");
    // The low byte is kept, so 300 becomes 44, and a value that is not a number gives 255.
    if (XmlHas(s, "alpha")) p.alpha = uint8_t(XmlInt(s, "alpha", 255) & 0xff);
    const bool hasRound = XmlHas(s, "round"), hasRate = XmlHas(s, "roundRate");
    const bool round = XmlBool(s, "round");
    const double rate = XmlReal(s, "roundRate", 1.0);
    const std::string type = GetXmlAttribute(s, "type");
    // A stroke is marked by having no type attribute at all. The attribute itself is tested, as
    // the string in type would be empty for an empty attribute too.
    if (!s->Attribute("type")) {
        std::vector<CStrokePoint> points;
        const std::vector<double> n = Numbers(GetXmlAttribute(s, "p"));
        // Three numbers make a point: x, y and pressure. Five numbers give one point, and the last
        // two are dropped.
        for (size_t i = 0; i + 2 < n.size(); i += 3) points.push_back({n[i], n[i + 1], n[i + 2]});
        v->SetStroke(points, XmlReal(s, "r", 0), XmlHas(s, "m") ? XmlReal(s, "m", 0) : 0.0, true);
    } else if (type == "rect" || type == "ellipse" || type == "frect") {
        const double x = XmlReal(s, "x", 0), y = XmlReal(s, "y", 0), w = XmlReal(s, "w", 0), h = XmlReal(s, "h", 0);
        if (type == "rect") v->SetRect(x, y, w, h);
        else if (type == "ellipse") v->SetEllipse(x, y, w, h);
        else v->SetFrameRect(x, y, w, h, XmlReal(s, "r", 0));
        // Applied after the shape is set, so the file's values have the last word; when the
        // attributes are absent, whatever the setter left stays.
        if (hasRound) p.round = round;
        if (hasRate) p.roundRate = rate;
    } else if (type == "poly" || type == "frame" || type == "line") {
        const CMangaVector::Points points = PointPairs(GetXmlAttribute(s, "p"));
        if (type == "poly") {
            v->SetPolygon(points, false, 1.0);
            if (hasRound) p.round = round;
            if (hasRate) p.roundRate = rate;
            if (XmlHas(s, "oddEven")) p.oddEven = XmlBool(s, "oddEven");
        } else if (type == "frame") {
            v->SetFrame(points, XmlReal(s, "r", 0));
        } else {
            v->SetLine(points, false, 0.5, XmlReal(s, "r", 0));
        }
    } else if (type == "img") {
        ReadPicture(v, s, chunks, chunkName, pictures);
    } else if (type == "text") {
        ReadText(v, s, chunks, chunkName, fonts);
    } else if (type == "comic") {
        v->InitComicPage(name);
        ReadComicPageSettings(s, &p.comicPage);
    } else if (type == "3d") {
        v->InitScene3D(name);
        v->rect = NRECT(Truncate(XmlReal(s, "x", 0)), Truncate(XmlReal(s, "y", 0)), Truncate(XmlReal(s, "w", 0)),
                        Truncate(XmlReal(s, "h", 0)));
        v->scene.culling = XmlBool(s, "culling");
        v->scene.shadowing = XmlBool(s, "shadowing");
        ReadScene3DXml(s, &v->scene, v->objects3D.get());
    }
    if (const TiXmlElement* fill = s->FirstChildElement("Fill")) ReadFills(fill, &v->fills);
}

}  // namespace

// Compares without regard to ASCII case, so "PNG" passes. ReadPicture asks this before it decodes
// any base64.
bool IsKnownPictureExt(const std::string& ext) {
    std::string lower = ext;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower == "png" || lower == "jpg" || lower == "jpeg";
}

void ReadComicPageSettings(const TiXmlElement* element, TComicPageProp* page) {
    page->innerWidth = XmlReal(element, "innerWidth", 0);
    page->innerHeight = XmlReal(element, "innerHeight", 0);
    page->outerWidth = XmlReal(element, "outerWidth", 0);
    page->outerHeight = XmlReal(element, "outerHeight", 0);
    page->cutSize = XmlReal(element, "cutSize", 0);
    page->open = StringToBoolDefault(GetXmlAttribute(element, "open"), false);
    page->openOffset = XmlReal(element, "openOffset", 0);
}

// The depth must be spelt exactly "32", "8" or "1". Anything else gives 0, on which both the
// reader and the memory count leave the raster alone.
int RasterChunkBits(const TiXmlElement* s) {
    const std::string bpp = GetXmlAttribute(s, "bpp");
    return bpp == "32" ? 32 : bpp == "8" ? 8 : bpp == "1" ? 1 : 0;
}

bool ReadVectorObjectsXml(CMangaLayer* layer, const TiXmlElement* parent, CPackerDecode* chunks,
                          const std::string& prefix, const CFontList* fonts, TProgressCallback progress,
                          int64_t* spareBytes) {
    const int32_t n = CountXmlChildren(parent, "S");
    // The embedded pictures of the layer (a vector-layer file) share one budget.
    CPictureBudget pictures;
    // Without a caller's figure, spare refers to this local, and in practice the shared picture
    // budget is the limit. With one, the reference writes the remainder back to the caller.
    int64_t unlimited = INT64_MAX;
    int64_t& spare = spareBytes ? *spareBytes : unlimited;
    int32_t i = 0;
    for (const TiXmlElement* s = parent->FirstChildElement("S"); s; s = s->NextSiblingElement("S"), ++i) {
        int32_t index = 0;
        CMangaVector* v = layer->objects.AddNew(&index);
        // Reading stops when no further object can be added. The objects read so far stay, and the
        // result is still true.
        if (!v) break;
        layer->objects.SetCurrent(index);
        v->SetOwner(layer->owner);
        // What the object's picture or laid-out text may take: what is left of the file's
        // pictures, within the memory the read has to spare.
        const int64_t picturePixels = std::min(pictures.Left(), spare / kPictureBytesPerPixel);
        CPictureBudget objectPictures(picturePixels);
        const int64_t textPixels = spare / kTextBytesPerPixel;
        {
            // The text budget is not passed to ReadObject: it is in force for as long as it lives,
            // which is why it has a block of its own.
            CTextRasterBudget texts(textPixels);
            ReadObject(v, s, chunks, prefix + IntToString(i), fonts, &objectPictures);
            // The pixels used are the difference in what is left. With 1,000,000 bytes to spare, a
            // picture taking 40,000 pixels costs 400,000 bytes, and the next text may then take
            // 600,000 / 20 = 30,000 pixels.
            const int64_t pictureTaken = picturePixels - objectPictures.Left();
            pictures.Take(pictureTaken);
            spare -= pictureTaken * kPictureBytesPerPixel + (textPixels - texts.Left()) * kTextBytesPerPixel;
        }
        // The thumbnail is made last, when the shape, raster and fills are all in place.
        v->ResetThumbnail();
        v->UpdateThumbnail();
        ReportProgressStep(progress, i, n);
    }
    return true;
}

}  // namespace tavu
