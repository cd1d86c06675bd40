// What reading the objects of a vector layer will hold, counted before any of them is made.
#include "formats/native/document_memory.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "support/number_text.h"
#include "support/xml_access.h"

namespace tavu {

namespace {

// Objects a vector layer holds at most; the reader passes over the rest.
constexpr int32_t kMaxObjects = 1024;

// A raster read from the object's chunk, as the reader reads it: only a known depth and a size
// within the limits are decoded.
void CountRasterChunk(const TiXmlElement* s, const CPackerDecode& chunks, const std::string& name,
                      CMemoryCount* count) {
    const int bits = RasterChunkBits(s);
    const int32_t w = XmlInt(s, "width", 0), h = XmlInt(s, "height", 0);
    if (bits == 0 || w < 1 || h < 1 || w > kMaxObjectRasterSide || h > kMaxObjectRasterSide) return;
    const TChunkTiles chunk = CountChunkTiles(chunks, name, bits, w, h, false);
    count->Pass(TMemoryUse{chunk.held} + TileGridUse(bits, w, h, chunk.tiles, false));
    count->Keep(TileGridUse(bits, w, h, chunk.tiles, true));
}

}  // namespace

void CountVectorObjectsBytes(const TiXmlElement* parent, const CPackerDecode* chunks, const std::string& prefix,
                             CMemoryCount* count) {
    int32_t i = 0;
    for (const TiXmlElement* s = parent->FirstChildElement("S"); s && i < kMaxObjects;
         s = s->NextSiblingElement("S"), ++i) {
        count->Keep(VectorObjectBytes());
        if (!chunks) continue;
        const std::string type = GetXmlAttribute(s, "type");
        // A text without a depth is laid out again, within the budget of laid-out texts.
        if (type == "img" || (type == "text" && XmlHas(s, "bpp")))
            CountRasterChunk(s, *chunks, prefix + IntToString(i), count);
    }
}

}  // namespace tavu
