// What reading a two-file document will hold, counted from its XML part and the headers of its
// chunks before the document is touched: the canvas, and every layer the reader will make, with the
// tiles its chunk gives it. Layers that name one chunk each get their own tiles, so a shared chunk
// counts once for every layer that names it.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "document/manga_engine.h"
#include "formats/native/document_memory.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/svl_document.h"
#include "formats/native/vector_xml.h"
#include "formats/native/xml_values.h"
#include "support/number_text.h"
#include "support/xml_access.h"

namespace tavu {

int64_t CountSvlDocumentBytes(const TiXmlDocument& xml, const CPackerDecode& chunks) {
    const TiXmlElement* root = xml.FirstChildElement("Sorvel");
    // Without a root the document keeps its canvas and gets at most one empty layer.
    if (!root) return 0;
    CMemoryCount count;
    const int64_t width = std::clamp(XmlInt(root, "width", 0), 1, kMaxCanvasSide);
    const int64_t height = std::clamp(XmlInt(root, "height", 0), 1, kMaxCanvasSide);
    // Set first: the reduced image setting it asks for only while nothing else is held.
    count.Pass(OpenedCanvasAsked(width, height));
    count.Keep(OpenedCanvasBytes(width, height));
    int32_t made = 0;
    if (const TiXmlElement* layers = root->FirstChildElement("Layers")) {
        // A chunk named by many layers is weighed once for each grid it fills.
        std::map<std::tuple<std::string, int, int32_t, int32_t, bool>, TChunkTiles> weighed;
        int32_t i = 0;
        for (const TiXmlElement* e = layers->FirstChildElement("Layer"); e && made < CMangaEngine::kMaxLayers;
             e = e->NextSiblingElement("Layer"), ++i) {
            const int32_t w = XmlInt(e, "width", 0), h = XmlInt(e, "height", 0);
            if (w <= 0 || h <= 0 || w > kMaxLayerSide || h > kMaxLayerSide) continue;
            const std::string type = GetXmlAttribute(e, "type");
            const uint8_t kind = type == "32bpp"  ? CMangaLayer::kKind32
                                 : type == "8bpp" ? CMangaLayer::kKind8
                                 : type == "1bpp" ? CMangaLayer::kKind1
                                                  : CMangaLayer::kKindVector;
            if (kind == CMangaLayer::kKindVector) {
                if (type != "vector") continue;
                count.Keep(VectorLayerBytes(width, height));
                CountVectorObjectsBytes(e, &chunks, "layer" + IntToString(i) + "vector", &count);
            } else {
                const std::string bin = GetXmlAttribute(e, "bin");
                const bool tiles = GetXmlAttribute(e, "binType") == "2";
                const auto key = std::make_tuple(bin, BitsOfLayerKind(kind), w, h, tiles);
                auto found = weighed.find(key);
                if (found == weighed.end())
                    found = weighed.emplace(key, CountChunkTiles(chunks, bin, BitsOfLayerKind(kind), w, h, tiles)).first;
                const int64_t layerTiles = found->second.tiles;
                const int bits = BitsOfLayerKind(kind);
                // The chunk's bytes are held while its tiles are made.
                count.Pass(TMemoryUse{found->second.held} + TileGridUse(bits, w, h, found->second.counts, false));
                const int32_t ofsx = std::clamp(XmlInt(e, "ofsx", 0), -kMaxLayerOffset, kMaxLayerOffset);
                const int32_t ofsy = std::clamp(XmlInt(e, "ofsy", 0), -kMaxLayerOffset, kMaxLayerOffset);
                int64_t gridWidth = w, gridHeight = h;
                TTileCounts gridTiles = found->second.counts;
                if ((ofsx & 127) != 0 || (ofsy & 127) != 0) {
                    // Moved onto the tile grid as it is read (the program itself writes its layers
                    // there): its grid grows to hold the canvas and the offset, each tile lands on up
                    // to four, and its pixels are held twice meanwhile.
                    gridWidth = width + std::abs(ofsx) + 2 * int64_t(w) + 256;
                    gridHeight = height + std::abs(ofsy) + 2 * int64_t(h) + 256;
                    gridTiles = TileCountsUpTo(gridWidth, gridHeight, 4 * layerTiles);
                    count.Pass(TileGridUse(bits, w, h, found->second.counts, false) +
                               TileGridUse(bits, gridWidth, gridHeight, gridTiles, false));
                }
                const std::string screen = GetXmlAttribute(e, "halftoneType");
                const bool halftone =
                    kind == CMangaLayer::kKind8 && (screen == "circle" || screen == "xline" || screen == "yline");
                count.Keep(RasterLayerUse(kind, gridWidth, gridHeight, gridTiles, halftone));
                count.Pass(LayerHistogramBytes(kind, gridTiles.level[0]));
            }
            ++made;
        }
    }
    if (made == 0) count.Keep(RasterLayerUse(CMangaLayer::kKind32, width, height, 0));
    // The active layer's copy is made at its first use, after the open.
    return count.Peak() + OpenWorkingBytes(count.Peak());
}

}  // namespace tavu
