/*
 * Writes the vector objects of a layer as S elements and their rasters as chunks, and estimates
 * the memory the XML will need. WriteVectorObjectsXml builds an element from the common
 * properties, the attributes of the object's kind and its fills. Rasters of pictures and texts go
 * out separately through WriteVectorObjectChunks, under the prefix and the object's index, so both
 * calls need the same layer and prefix. When rasters are not in chunks, a picture is put into its
 * element as base64. VectorObjectsXmlBytes changes nothing and adds up a figure per object from
 * its counts of points, lines, fills and 3D parts.
 */
#include <cstring>
#include <vector>

#include "document/manga_layer.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/pixel_streams.h"
#include "formats/native/png_write.h"
#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "image/bit_stream.h"
#include "support/base64.h"
#include "support/number_text.h"
#include "support/xml_access.h"

namespace tavu {

namespace {

using Prop = TMangaVectorProp;

// Joins the coordinates as x,y,x,y with commas throughout, the form PointPairs splits again. Two
// points (1, 2) and (3.5, 4) give "1,2,3.5,4".
std::string PointList(const CMangaVector::Points& points) {
    std::string text;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) text += ",";
        text += RealToCompactString(points[i].x) + "," + RealToCompactString(points[i].y);
    }
    return text;
}

// Like PointList, but with three numbers to a point; ReadObject relies on the pressure being the
// third.
std::string StrokeList(const std::vector<CStrokePoint>& points) {
    std::string text;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) text += ",";
        text += RealToCompactString(points[i].x) + "," + RealToCompactString(points[i].y) + "," +
                RealToCompactString(points[i].pressure);
    }
    return text;
}

// The size follows the grid that rasterDepth selects. With no known depth it stays 1 by 1, so
// callers always have a size to write or allocate.
void RasterSize(const CMangaVector& v, int32_t* w, int32_t* h) {
    *w = *h = 1;
    if (v.rasterDepth == 32) *w = int32_t(v.tiles32.width), *h = int32_t(v.tiles32.height);
    else if (v.rasterDepth == 8) *w = int32_t(v.tiles8.width), *h = int32_t(v.tiles8.height);
    else if (v.rasterDepth == 1) *w = int32_t(v.tiles1.width), *h = int32_t(v.tiles1.height);
}

void WriteRasterAttributes(const CMangaVector& v, TiXmlElement* s) {
    int32_t w, h;
    RasterSize(v, &w, &h);
    SetXmlCompact(s, "width", w);
    SetXmlCompact(s, "height", h);
    SetXmlCompact(s, "bpp", v.rasterDepth);
}

// The raster's row stream, compressed a row at a time into the chunk: neither the stream nor its
// compressed form is ever held whole.
void WriteRasterChunk(const CMangaVector& v, CPackerEncode* chunks, const std::string& name) {
    // EndChunk belongs to a chunk that was begun, so a failed start leaves before any row is
    // written.
    if (!chunks->BeginChunk(name, kChunkZlib)) return;
    if (v.rasterDepth == 32) WriteRowStream(v.tiles32, chunks);
    else if (v.rasterDepth == 8) WriteRowStream(v.tiles8, chunks);
    else if (v.rasterDepth == 1) WriteRowStream(v.tiles1, chunks);
    chunks->EndChunk();
}

// The kind alone decides, so a picture or text without a known depth still gets a chunk, one with
// no rows written to it.
bool HasRasterChunk(const CMangaVector& v) {
    return v.prop.kind == TMangaVectorProp::kImage || v.prop.kind == TMangaVectorProp::kText;
}

// The raster as a 32-bit picture: 8-bit levels and 1-bit pixels become black of that coverage.
bool RasterToImage(const CMangaVector& v, CImage32* image) {
    int32_t w, h;
    RasterSize(v, &w, &h);
    if (!image->Resize(w, h)) return false;
    for (int32_t y = 0; y < h; ++y) {
        // RowOffset counts bytes while pixels points to 32-bit values, hence the division by 4.
        uint32_t* row = image->pixels + image->RowOffset(y) / 4;
        for (int32_t x = 0; x < w; ++x) {
            // Levels go into the top byte, which is the alpha: level 128 becomes 0x80000000,
            // half-covered black. A set 1-bit pixel becomes opaque black, and an unknown depth
            // gives a transparent pixel.
            if (v.rasterDepth == 32) row[x] = v.tiles32.GetPixel(x, y);
            else if (v.rasterDepth == 8) row[x] = uint32_t(v.tiles8.GetPixel(x, y)) << 24;
            else if (v.rasterDepth == 1) row[x] = v.tiles1.GetPixel(x, y) ? 0xff000000u : 0u;
            else row[x] = 0;
        }
    }
    return true;
}

bool WriteInlinePicture(const CMangaVector& v, TiXmlElement* s) {
    // The picture's own file bytes are preferred: they go back out as they came in, with no second
    // encoding and no loss.
    if (!v.pictureData.empty()) {
        s->SetAttribute("data", EncodeBase64(v.pictureData.data(), int64_t(v.pictureData.size())));
        s->SetAttribute("ext", v.GetSourceExt());
        return true;
    }
    CImage32 image;
    std::vector<uint8_t> png;
    // The raster is encoded as PNG when there are no source bytes. A failure in either step is
    // reported through the result.
    const bool ok = RasterToImage(v, &image) && EncodePng(image, true, &png, nullptr);
    s->SetAttribute("data", EncodeBase64(png.data(), int64_t(png.size())));
    s->SetAttribute("ext", "png");
    return ok;
}

// Writes one Layer for each entry of the fill list, in order. ReadFills adds them in the same
// order.
void WriteFills(const CFiller& fills, TiXmlElement* s) {
    TiXmlElement fill("Fill");
    // The position of a name is the number stored in the gradient, so the order here must stay in
    // step with the choices in ReadFills.
    static const char* const kShapes[] = {"linear", "circle", "circle2"};
    static const char* const kWraps[] = {"clamp", "repeat", "mirror"};
    static const char* const kFills[] = {"forebg", "fore"};
    for (int32_t i = 0; i < fills.fills.count; ++i) {
        const CFillerInfo* info = fills.fills.Get(i);
        TiXmlElement layer("Layer");
        // An entry that is neither a gradient nor a texture leaves a Layer without a type, which
        // ReadFills passes over.
        if (info && info->kind == CFillerInfo::kGradient) {
            const TFillerGradient& g = info->gradient;
            layer.SetAttribute("type", "grad");
            SetXmlReal(&layer, "x0", g.pointA.x);
            SetXmlReal(&layer, "y0", g.pointA.y);
            layer.SetAttribute("c0", ColorToHex6(g.colorA));
            SetXmlReal(&layer, "x1", g.pointB.x);
            SetXmlReal(&layer, "y1", g.pointB.y);
            layer.SetAttribute("c1", ColorToHex6(g.colorB));
            SetXmlBool(&layer, "visible", info->visible);
            // The checks keep the index inside the tables. A value beyond them leaves its
            // attribute out, and it is then read back as 0.
            if (g.shape <= 2) layer.SetAttribute("grad", kShapes[g.shape]);
            if (g.wrap <= 2) layer.SetAttribute("wrap", kWraps[g.wrap]);
            if (g.fill <= 1) layer.SetAttribute("fill", kFills[g.fill]);
        } else if (info && info->kind == CFillerInfo::kTexture) {
            layer.SetAttribute("type", "texture");
        }
        fill.InsertEndChild(layer);
    }
    s->InsertEndChild(fill);
}

}  // namespace

// The index in the layer names the chunk, counted over all the objects and not just those with a
// raster. With objects stroke, picture, text, the chunks are prefix1 and prefix2.
void WriteVectorObjectChunks(const CMangaLayer& layer, CPackerEncode* chunks, const std::string& prefix) {
    for (int32_t i = 0; i < layer.objects.Count(); ++i) {
        const CMangaVector* v = layer.objects.Get(i);
        if (v && HasRasterChunk(*v)) WriteRasterChunk(*v, chunks, prefix + IntToString(i));
    }
}

// Returns false if an inline picture could not be encoded, but goes on to write the remaining
// objects. The chunks themselves are written by WriteVectorObjectChunks; here they are only named.
bool WriteVectorObjectsXml(const CMangaLayer& layer, TiXmlElement* parent, EObjectRasters rasters,
                           const std::string& prefix) {
    const bool inChunks = rasters == EObjectRasters::kInChunks;
    bool ok = true;
    for (int32_t i = 0; i < layer.objects.Count(); ++i) {
        const CMangaVector* v = layer.objects.Get(i);
        if (!v) continue;
        const TMangaVectorProp& p = v->prop;
        TiXmlElement s("S");
        // Opaque black is left out, and ReadObject supplies it when the attribute is missing. Six
        // digits carry no alpha; opacity has its own attribute.
        if (p.color != 0xff000000u) s.SetAttribute("c", ColorToHex6(p.color));
        SetXmlBool(&s, "aa", p.aa);
        SetXmlAttributeUtf8(&s, "name", p.name.c_str());
        SetXmlBool(&s, "visible", p.visible);
        SetXmlCompact(&s, "alpha", p.alpha);
        const NRECT& r = v->rect;
        // These names have to be the ones ReadObject compares with, such as "rect", "frect" or
        // "poly".
        const char* type = VectorKindTypeName(p.kind);
        switch (p.kind) {
            case Prop::kStroke:
                // No type is written for a stroke, since the missing attribute is what tells the
                // reader it is one. A minimum width rate of 0 is left out because that is also the
                // value read for a missing one.
                SetXmlCompact(&s, "r", p.lineWidth);
                if (p.minWidthRate != 0) SetXmlCompact(&s, "m", p.minWidthRate);
                if (p.alpha != 255) SetXmlCompact(&s, "a", p.alpha);
                s.SetAttribute("p", StrokeList(v->strokePoints));
                break;
            case Prop::kRect:
            case Prop::kEllipse:
            case Prop::kFrameRect:
                s.SetAttribute("type", type);
                if (p.kind == Prop::kFrameRect) SetXmlCompact(&s, "r", p.lineWidth);
                SetXmlCompact(&s, "x", r.x);
                SetXmlCompact(&s, "y", r.y);
                SetXmlCompact(&s, "w", r.width);
                SetXmlCompact(&s, "h", r.height);
                // The rate is written only for a rounded rectangle, so that of a square-cornered
                // one is not kept.
                if (p.kind == Prop::kRect && p.round) {
                    s.SetAttribute("round", "true");
                    SetXmlReal(&s, "roundRate", p.roundRate);
                }
                break;
            case Prop::kPolygon:
            case Prop::kFrame:
            case Prop::kLine:
                s.SetAttribute("type", type);
                if (p.kind == Prop::kPolygon) {
                    if (p.round) {
                        s.SetAttribute("round", "true");
                        SetXmlReal(&s, "roundRate", p.roundRate);
                    }
                    SetXmlBool(&s, "oddEven", p.oddEven);
                } else {
                    SetXmlCompact(&s, "r", p.lineWidth);
                }
                s.SetAttribute("p", PointList(v->points));
                break;
            case Prop::kImage:
                s.SetAttribute("type", "img");
                SetXmlCompact(&s, "x", r.x);
                SetXmlCompact(&s, "y", r.y);
                // The size written is that of the raster in pixels, not of the rectangle r. The
                // reader needs it and the depth to make sense of the chunk's rows.
                WriteRasterAttributes(*v, &s);
                SetXmlCompact(&s, "dpi", p.dpi);
                SetXmlCompact(&s, "zoomx", p.zoomx);
                SetXmlCompact(&s, "zoomy", p.zoomy);
                SetXmlCompact(&s, "repeatx", p.repeatx);
                SetXmlCompact(&s, "repeaty", p.repeaty);
                if (inChunks) {
                    // The same name WriteVectorObjectChunks gives the chunk of this index.
                    s.SetAttribute("bin", prefix + IntToString(i));
                } else if (!WriteInlinePicture(*v, &s)) {
                    ok = false;
                }
                break;
            case Prop::kText: {
                const CTextBalloon& t = v->text;
                s.SetAttribute("type", "text");
                SetXmlAttributeUtf8(&s, "font", t.font.c_str());
                s.SetAttribute("unit", t.unitPixel ? "pixel" : "pt");
                SetXmlReal(&s, "cs", t.cs);
                SetXmlReal(&s, "lm", t.lm);
                SetXmlReal(&s, "cm", t.cm);
                SetXmlBool(&s, "column", t.column);
                SetXmlBool(&s, "bold", t.bold);
                SetXmlBool(&s, "italic", t.italic);
                SetXmlBool(&s, "strike", t.strike);
                SetXmlBool(&s, "under", t.under);
                // The horizontal words are used for vertical alignment too: 1 is "center", 2 is
                // "bottom", and other values are "top".
                s.SetAttribute("align", t.align == 1 ? "center" : t.align == 2 ? "bottom" : "top");
                SetXmlInt(&s, "ofsx", r.x);
                SetXmlInt(&s, "ofsy", r.y);
                WriteRasterAttributes(*v, &s);
                // The edge colour goes with the edge width, so a text without an edge keeps
                // neither.
                if (t.edgePixel != 0) {
                    SetXmlInt(&s, "edgePixel", t.edgePixel);
                    s.SetAttribute("edgeColor", ColorToHex6(t.edgeColor));
                }
                SetXmlReal(&s, "rotRad", t.rotRad);
                if (inChunks) s.SetAttribute("bin", prefix + IntToString(i));
                // One child per line, in order; on reading, the first one becomes the object's
                // name.
                for (const std::string& line : t.lines) {
                    TiXmlElement l("Line");
                    SetXmlAttributeUtf8(&l, "text", line.c_str());
                    s.InsertEndChild(l);
                }
                break;
            }
            case Prop::kComicPage: {
                const TComicPageProp& c = p.comicPage;
                s.SetAttribute("type", "comic");
                SetXmlReal(&s, "innerWidth", c.innerWidth);
                SetXmlReal(&s, "innerHeight", c.innerHeight);
                SetXmlReal(&s, "outerWidth", c.outerWidth);
                SetXmlReal(&s, "outerHeight", c.outerHeight);
                SetXmlReal(&s, "cutSize", c.cutSize);
                SetXmlBool(&s, "open", c.open);
                SetXmlReal(&s, "openOffset", c.openOffset);
                break;
            }
            case Prop::kScene3D:
                s.SetAttribute("type", "3d");
                SetXmlCompact(&s, "x", r.x);
                SetXmlCompact(&s, "y", r.y);
                SetXmlCompact(&s, "w", r.width);
                SetXmlCompact(&s, "h", r.height);
                SetXmlBool(&s, "culling", v->scene.culling);
                SetXmlBool(&s, "shadowing", v->scene.shadowing);
                // The camera-independent flags above are written in any case, while the scene's
                // contents need the object list, which may be null.
                if (v->objects3D) WriteScene3DXml(v->scene, *v->objects3D, &s);
                break;
            default:
                break;
        }
        if (v->fills.fills.count > 0) WriteFills(v->fills, &s);
        // The tree takes a copy of the element, so the attributes, lines and fills all have to be
        // in place by now.
        parent->InsertEndChild(s);
    }
    return ok;
}

}  // namespace tavu

namespace tavu {

namespace {

// An element of an object as the XML library holds it, with its attribute list and a few dozen
// attributes of short names and values, and what the printer makes of it.
constexpr int64_t kObjectElementBytes = 4096;
// A small element inside an object (a line of text, a fill, a 3D object's part).
constexpr int64_t kInnerElementBytes = 512;
// Characters of one number in a list, with its comma.
constexpr int64_t kNumberCharacters = 16;
// Each character of a long value is held in the tree, in the list it is built in, in the printed
// text and in the printed text made valid UTF-8, the last three with up to as much again of room to
// grow; a Shift-JIS character may take half as much again in UTF-8.
constexpr int64_t kBytesPerCharacter = 12;

// Estimates the XML of one object from its counts, without building any text. A stroke of 100
// points with a 10-byte name and nothing else has 100 * 3 * 16 + 10 = 4,810 characters and one
// inner element, which makes 4,096 + 512 + 57,720 = 62,328 bytes.
int64_t ObjectXmlBytes(const CMangaVector& v) {
    int64_t elements = 0;
    // The counts are widened to 64 bits before they are multiplied, so that long point lists
    // cannot overflow.
    int64_t characters = int64_t(v.points.size()) * 2 * kNumberCharacters +
                         int64_t(v.strokePoints.size()) * 3 * kNumberCharacters + int64_t(v.prop.name.size());
    for (const std::string& line : v.text.lines) {
        ++elements;
        characters += int64_t(line.size());
    }
    // The extra one stands for the Fill element around the layers, and is counted even when there
    // are none.
    elements += v.fills.fills.count + 1;
    if (v.objects3D) {
        for (int32_t i = 0; i < v.objects3D->Count(); ++i) {
            const CObject3D* o = v.objects3D->objects.Get(i);
            if (!o) continue;
            // Vertices and faces are counted as an element each, so a detailed model weighs mostly
            // by these two numbers.
            elements += 3 + int64_t(o->vertices.vertices.size()) + int64_t(o->faces.faces.size());
            characters += int64_t(o->name.size());
        }
        elements += 3;
    }
    return kObjectElementBytes + elements * kInnerElementBytes + characters * kBytesPerCharacter;
}

}  // namespace

// The sum over the layer, with empty slots passed over as the writer does. A layer without objects
// gives 0.
int64_t VectorObjectsXmlBytes(const CMangaLayer& layer) {
    int64_t bytes = 0;
    for (int32_t i = 0; i < layer.objects.Count(); ++i)
        if (const CMangaVector* v = layer.objects.Get(i)) bytes += ObjectXmlBytes(*v);
    return bytes;
}

}  // namespace tavu
