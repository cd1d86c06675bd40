// Small native documents that name far more than they hold, as an attacker would write them: layers
// that share one chunk of tile records, records that claim whole tiles with streams of a few bytes,
// more layers than a document holds, rows and thumbnails that inflate to hundreds of megabytes,
// vector-layer files full of texts laid out at the largest size. The fixtures of the hostile
// document tests and of the benchmark that measures what opening each costs; the fuzz seeds of the
// native readers are cut-down copies. Header-only, for tests and benchmarks.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/test_tools.h"

namespace tavu::hostile_documents {

using Bytes = std::vector<uint8_t>;

inline void AppendLe32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

inline Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes packed(size);
    if (compress(packed.data(), &size, raw.data(), uLong(raw.size())) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

// One chunk of a binary part: its 132-byte header and the payload, stored (method 0) or zlib
// (method 1, the payload already compressed; uncompressed is the size it inflates to).
inline Bytes PackChunk(const std::string& name, const Bytes& payload, uint32_t method = 0,
                       uint32_t uncompressed = 0) {
    Bytes b = {'P', 'A', 'C', ' '};
    AppendLe32(b, uint32_t(payload.size() + 132));
    AppendLe32(b, method);
    AppendLe32(b, uint32_t(payload.size()));
    AppendLe32(b, method == 0 ? uint32_t(payload.size()) : uncompressed);
    b.resize(b.size() + 48);
    Bytes field(64, 0);
    std::memcpy(field.data(), name.data(), name.size());
    b.insert(b.end(), field.begin(), field.end());
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

inline Bytes ZlibChunk(const std::string& name, const Bytes& raw) {
    return PackChunk(name, Deflate(raw), 1, uint32_t(raw.size()));
}

// A tile stream of count records in row-major order over a grid `across` tiles wide, each with the
// payload under the encoding (0 zlib; 1 a tile made with no data, payload empty).
inline Bytes TileRecords(int32_t count, int32_t across, const Bytes& payload, int32_t encoding) {
    Bytes b;
    AppendLe32(b, uint32_t(count));
    AppendLe32(b, 128);
    for (int32_t i = 0; i < count; ++i) {
        AppendLe32(b, uint32_t(i % across));
        AppendLe32(b, uint32_t(i / across));
        AppendLe32(b, uint32_t(encoding));
        AppendLe32(b, uint32_t(payload.size()));
        b.insert(b.end(), payload.begin(), payload.end());
        b.resize((b.size() + 3) & ~size_t(3));
    }
    return b;
}

// The zlib stream of nothing: 8 bytes that stand for a whole tile.
inline Bytes EmptyZlib() { return Deflate({}); }

// A 32-bit tile of real pixels, compressed: a ramp in every channel, opaque.
inline Bytes RealTile32() {
    Bytes raw(128 * 128 * 4);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = (i & 3) == 3 ? 255 : uint8_t(i / 4 + i / 512);
    return Deflate(raw);
}

// A document's two parts.
struct TDocument {
    std::string xml;
    Bytes bin;
};

inline std::string LayerXml(const char* type, int32_t w, int32_t h, const std::string& bin, bool tiles = true) {
    return "<Layer type=\"" + std::string(type) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" bin=\"" + bin + "\" binType=\"" + (tiles ? "2" : "1") + "\"/>";
}

inline std::string DocumentXml(int32_t w, int32_t h, const std::string& layers) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Sorvel width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" dpi=\"600\"><Layers>" + layers + "</Layers></Sorvel>";
}

// `count` raster layers of w x h that all name the chunk "shared".
inline TDocument SharedChunkDocument(int32_t canvas, int32_t count, int32_t w, int32_t h, const Bytes& stream) {
    std::string layers;
    for (int32_t i = 0; i < count; ++i) layers += LayerXml("32bpp", w, h, "shared");
    return {DocumentXml(canvas, canvas, layers), PackChunk("shared", stream)};
}

// Ten 32760 x 32760 layers on one chunk of 10,000 tiles made with no data (about 160 KB).
inline TDocument TenLayersOnOneChunk() {
    return SharedChunkDocument(32760, 10, 32760, 32760, TileRecords(10000, 256, {}, 1));
}

// One 32760 x 32760 layer whose 65,536 tiles are each the 8-byte zlib stream of nothing (1.5 MB).
inline TDocument EveryTileATinyStream() {
    return SharedChunkDocument(32760, 1, 32760, 32760, TileRecords(65536, 256, EmptyZlib(), 0));
}

// 3,000 layers of 4096 x 4096 on one chunk of their 1,024 tiles made with no data (250 KB).
inline TDocument ThreeThousandLayersOnOneChunk() {
    return SharedChunkDocument(4096, 3000, 4096, 4096, TileRecords(1024, 32, {}, 1));
}

// 256 layers of 98280 x 98280 (the largest a layer may be) on one chunk of one tile in the far
// corner of grey, each stored at offsets just short of 65520: moving such a layer onto the tile grid as it
// is read gives it a grid of 163800 pixels a side (29 KB).
inline TDocument MisalignedLayers() {
    std::string layers;
    for (int32_t i = 0; i < 256; ++i)
        layers += "<Layer type=\"8bpp\" width=\"98280\" height=\"98280\" bin=\"corner\" binType=\"2\" "
                  "ofsx=\"65519\" ofsy=\"65519\"/>";
    const Bytes grey = Deflate(Bytes(128 * 128, 0x80));
    Bytes stream;
    AppendLe32(stream, 1);
    AppendLe32(stream, 128);
    for (uint32_t v : {767u, 767u, 0u, uint32_t(grey.size())}) AppendLe32(stream, v);
    stream.insert(stream.end(), grey.begin(), grey.end());
    return {DocumentXml(1000, 1000, layers), PackChunk("corner", stream)};
}

// A row stream of `count` rows of a 32-bit grid 32760 pixels wide, white and opaque, one in each
// tile row.
inline Bytes OpaqueRows(uint32_t count) {
    Bytes raw;
    for (uint32_t row = 0; row < count; ++row) {
        AppendLe32(raw, row * 128);
        raw.resize(raw.size() + 32768 * 4, 0xff);
    }
    return raw;
}

// A 32760 x 32760 layer read as rows: 256 rows, one in each tile row, 33 MB in a zlib chunk of
// 33 KB.
inline TDocument RowsInOneZlibChunk() {
    return {DocumentXml(32760, 32760, LayerXml("32bpp", 32760, 32760, "rows", false)),
            ZlibChunk("rows", OpaqueRows(256))};
}

// A vector layer of 40 canvas-sized picture objects, each read as eight rows of opaque pixels
// in tile rows of their own from a zlib chunk of 1 KB.
inline TDocument PictureObjectsOfRows() {
    const Bytes raw = OpaqueRows(8);
    const Bytes packed = Deflate(raw);
    std::string objects;
    Bytes bin;
    for (int i = 0; i < 40; ++i) {
        objects += "<S type=\"img\" bpp=\"32\" width=\"32760\" height=\"32760\"/>";
        const Bytes chunk = PackChunk("layer0vector" + std::to_string(i), packed, 1, uint32_t(raw.size()));
        bin.insert(bin.end(), chunk.begin(), chunk.end());
    }
    return {DocumentXml(32760, 32760, "<Layer type=\"vector\" width=\"32760\" height=\"32760\">" + objects + "</Layer>"),
            bin};
}

// A 1 x 1 thumbnail whose zlib chunk inflates to 100 MB, nearly all zeros (a few hundred KB).
inline TDocument ThumbnailBomb() {
    Bytes raw(size_t(100) << 20, 0);
    for (size_t i = 0; i < raw.size(); i += 16384) raw[i] = uint8_t(i >> 14);
    return {"<?xml version=\"1.0\"?>\n<Sorvel width=\"100\" height=\"100\"><Thumb width=\"1\" height=\"1\" "
            "bin=\"thumb\"/></Sorvel>",
            ZlibChunk("thumb", raw)};
}

// A vector-layer file of `count` texts of five lines of twenty "W" at the largest size, each a raster
// of about 25 million pixels when laid out.
inline std::string LargeTextsLayerFile(int count) {
    std::string lines;
    for (int i = 0; i < 5; ++i) lines += "<Line text=\"WWWWWWWWWWWWWWWWWWWW\"/>";
    std::string objects;
    for (int i = 0; i < count; ++i)
        objects += "<S type=\"text\" font=\"IPAGothic\" aa=\"true\" unit=\"pixel\" cs=\"512\" ofsx=\"0\" ofsy=\"0\">" + lines + "</S>";
    return "<?xml version=\"1.0\"?>\n<VL w=\"100\" h=\"100\">" + objects + "</VL>";
}

// The container (".svk") of a document's parts.
inline Bytes Svk(const TDocument& d) {
    Bytes b = {'s', 'v', 'l', 'p', 'a', 'c', 'k', 0, 0, 0, 0, 0};
    AppendLe32(b, uint32_t(d.xml.size()));
    AppendLe32(b, uint32_t(d.bin.size()));
    b.insert(b.end(), d.xml.begin(), d.xml.end());
    b.insert(b.end(), d.bin.begin(), d.bin.end());
    return b;
}

// Writes the document into the folder as name + ".svk", or as name + ".svl" and ".svlbin"; the path
// to open, empty when it cannot be written.
inline std::string WriteDocument(const std::string& folder, const std::string& name, const TDocument& d,
                                 bool single) {
    const std::string base = folder + "/" + name;
    if (single) return testtools::WriteWholeFile(base + ".svk", Svk(d)) ? base + ".svk" : std::string();
    const bool written = testtools::WriteWholeFile(base + ".svl", Bytes(d.xml.begin(), d.xml.end())) &&
                         testtools::WriteWholeFile(base + ".svlbin", d.bin);
    return written ? base + ".svl" : std::string();
}

}  // namespace tavu::hostile_documents
