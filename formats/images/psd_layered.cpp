#include "formats/images/psd_layered.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "document/layer_band_build.h"
#include "document/layer_memory.h"
#include "document/layer_transform.h"
#include "document/manga_engine.h"
#include "document/picture_weight.h"
#include "document/release_empty_tiles.h"
#include "formats/images/picture_failure.h"
#include "formats/images/psd_blend_mode.h"
#include "formats/images/psd_input.h"
#include "formats/images/psd_layer_scan.h"
#include "formats/images/psd_merged.h"
#include "image/image_tile.h"
#include "image/pixel_value.h"
#include "image/tile_row_writer.h"
#include "support/memory_budget.h"
#include "support/textcode/sjis_utf16.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

// Layers may reach past the canvas, but no further than a canvas's own size on either side.
constexpr int64_t kLayerReach = 2 * int64_t(kPsdMaxSide);
// No layer name is longer than this many UTF-16 units; a longer Unicode name is passed over.
constexpr uint32_t kMaxUnicodeName = 65536;

using TChannelEntry = TPsdChannel;

struct TLayerRecord {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<TChannelEntry> channels;
    uint8_t opacity = 255;
    bool clipping = false;
    bool protectAlpha = false;
    bool visible = true;
    uint8_t mode = 0;
    // Nothing when the record has no extra data: the layer keeps the name it is made with.
    std::optional<std::string> name;
    CMangaLayer* layer = nullptr;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

struct TReadState {
    CPsdInput* in;
    CMangaEngine* document;
    TProgressCallback progress;
    EPsdError error = EPsdError::kNone;
    bool Fail(EPsdError e) {
        error = e;
        return false;
    }
};

bool InReach(int32_t v) { return v >= -kLayerReach && v <= kLayerReach; }

// The Unicode layer name block ('luni') among the additional layer information up to `end`, or
// nothing. Only it is read of those blocks; a block that does not fit ends the search, as the name
// field alone then names the layer.
std::optional<std::u16string> ReadUnicodeName(CPsdInput* in, int64_t end) {
    uint8_t head[12];
    while (end - in->Position() >= 12 && in->Read(head, 12)) {
        const uint32_t length = LoadBe32(head + 8);
        const bool signature = IsResourceSignature(head) || std::memcmp(head, "8B64", 4) == 0;
        if (!signature || int64_t(length) > end - in->Position()) return std::nullopt;
        if (std::memcmp(head + 4, "luni", 4) != 0) {
            in->Skip(length);
            continue;
        }
        uint32_t count;
        if (length < 4 || !in->U32(&count) || count > kMaxUnicodeName || int64_t(count) > (int64_t(length) - 4) / 2)
            return std::nullopt;
        std::u16string units(count, u'\0');
        for (char16_t& u : units) {
            uint16_t v;
            if (!in->U16(&v)) return std::nullopt;
            u = char16_t(v);
        }
        // Some writers count a closing zero unit.
        const size_t zero = units.find(u'\0');
        if (zero != std::u16string::npos) units.resize(zero);
        return units;
    }
    return std::nullopt;
}

// The name a layer gets: the name field holds the program's own code, the Unicode name what other
// programs wrote. When the two say the same, the field's bytes are kept exactly as they were; an
// empty Unicode name says nothing.
std::string LayerNameFrom(const std::string& field, const std::optional<std::u16string>& unicode) {
    if (!unicode || unicode->empty() || SjisToUtf16(field) == *unicode) return field;
    return WideToOem(*unicode);
}

// One layer record: its rectangle, channel list, blend fields and extra data (mask data and blending
// ranges passed over by their lengths, then the name).
bool ReadRecord(TReadState* s, int64_t infoEnd, TLayerRecord* record) {
    CPsdInput* in = s->in;
    uint16_t channels;
    if (!in->S32(&record->top) || !in->S32(&record->left) || !in->S32(&record->bottom) ||
        !in->S32(&record->right) || !in->U16(&channels))
        return s->Fail(EPsdError::kDamaged);
    const int64_t w = int64_t(record->right) - record->left, h = int64_t(record->bottom) - record->top;
    if (w < 0 || h < 0 || w > kPsdMaxSide || h > kPsdMaxSide || !InReach(record->left) || !InReach(record->top) ||
        !InReach(record->right) || !InReach(record->bottom) || channels > kPsdMaxChannels)
        return s->Fail(EPsdError::kDamaged);
    for (uint16_t c = 0; c < channels; ++c) {
        TChannelEntry entry;
        if (!in->S16(&entry.id) || !in->U32(&entry.length)) return s->Fail(EPsdError::kDamaged);
        record->channels.push_back(entry);
    }
    uint8_t blend[8], opacity, clipping, layerBits, filler;
    uint32_t extraLength;
    if (!in->Read(blend, 8) || !IsResourceSignature(blend) || !in->Byte(&opacity) || !in->Byte(&clipping) ||
        !in->Byte(&layerBits) || !in->Byte(&filler) || !in->U32(&extraLength) ||
        int64_t(extraLength) > infoEnd - in->Position())
        return s->Fail(EPsdError::kDamaged);
    const int64_t extraEnd = in->Position() + extraLength;
    record->opacity = opacity;
    record->clipping = clipping == 1;
    record->protectAlpha = (layerBits & 1) != 0;
    record->visible = (layerBits & 2) == 0;
    record->mode = PsdBlendMode(blend + 4);
    if (extraLength == 0) return true;
    uint32_t maskLength, rangesLength;
    uint8_t nameLength;
    if (!in->U32(&maskLength) || int64_t(maskLength) > extraEnd - in->Position() || !in->Skip(maskLength) ||
        !in->U32(&rangesLength) || int64_t(rangesLength) > extraEnd - in->Position() || !in->Skip(rangesLength) ||
        !in->Byte(&nameLength) || int64_t(nameLength) > extraEnd - in->Position())
        return s->Fail(EPsdError::kDamaged);
    std::string name(nameLength, '\0');
    if (nameLength > 0 && !in->Read(name.data(), nameLength)) return s->Fail(EPsdError::kDamaged);
    // The name field is padded to a multiple of 4 bytes; the additional layer information follows.
    const int64_t padding = (4 - (1 + int64_t(nameLength)) % 4) % 4;
    if (padding <= extraEnd - in->Position()) in->Skip(padding);
    record->name = LayerNameFrom(name, ReadUnicodeName(in, extraEnd));
    return in->Seek(extraEnd) || s->Fail(EPsdError::kDamaged);
}

bool IsGreyLayer(const TLayerRecord& record) {
    int32_t colour = 0;
    for (const TChannelEntry& c : record.channels) colour += c.id >= 0 ? 1 : 0;
    return colour == 1;
}

// The channels a layer's pixels are made of; the others (layer masks, spot colours) are passed over.
bool IsUsedChannel(const TLayerRecord& record, const TChannelEntry& channel) {
    return channel.id == kPsdTransparencyId ||
           (IsGreyLayer(record) ? channel.id == 0 : channel.id >= 0 && channel.id <= 2);
}

// What the records ask for, from the records alone, before any layer is made. Every channel's bytes
// must be in the layer data that follows the records, and a layer's rectangle must be one its
// channels can describe: each channel it is made of must be as long as the fewest bytes that hold
// the rectangle (raw, or PackBits with its table of row lengths and at most 128 bytes from every
// two), and a rectangle with pixels needs such a channel at all, since the layer is made as large
// as its rectangle whatever the data hold.
bool CheckRecords(TReadState* s, const std::vector<TLayerRecord>& records, int64_t dataBytes) {
    int64_t channelBytes = 0;
    for (const TLayerRecord& record : records) {
        const int64_t h = record.Height(), area = int64_t(record.Width()) * h;
        const int64_t fewest = 2 + std::min(area, 2 * h + PackBitsMinimumInput(area));
        bool described = area == 0;
        for (const TChannelEntry& channel : record.channels) {
            channelBytes += channel.length;
            if (area == 0 || !IsUsedChannel(record, channel)) continue;
            if (channel.length < fewest) return s->Fail(EPsdError::kDamaged);
            described = true;
        }
        if (!described) return s->Fail(EPsdError::kDamaged);
    }
    return channelBytes <= dataBytes || s->Fail(EPsdError::kDamaged);
}

// Where a record's layer is read: a grid of the canvas, grown to reach the rectangle, which starts
// at (x, y) of it. A layer reaching above or left of the canvas keeps that reach in its offsets,
// its grid starting there; the part of the rectangle past the canvas is kept (as far as
// kLayerReach).
struct TLayerGrid {
    int32_t x, y, width, height;
};

TLayerGrid GridOf(const TLayerRecord& record, int32_t canvasWidth, int32_t canvasHeight) {
    const int32_t x = record.left - std::min(record.left, 0), y = record.top - std::min(record.top, 0);
    return {x, y, std::max(canvasWidth, x + record.Width()), std::max(canvasHeight, y + record.Height())};
}

// Refused for memory: the reason, with the need, noted for the open front end.
bool FailForMemory(TReadState* s, const std::string& why) {
    SetPictureFailure(why);
    return s->Fail(EPsdError::kTooMuchMemory);
}

// Each record's layer as it is read and as it stays, counted on top of the empty layers (the channel
// data scanned from where the input stands). The scanner's buffers go with it, before the room is
// read.
void CountRecordLayers(CPsdInput* in, const TPsdHeader& header, const std::vector<TLayerRecord>& records,
                       bool reduceDepth, bool ignoreColour, int64_t emptyLayer, CMemoryCount* count) {
    CPsdLayerScanner scanner(in);
    for (const TLayerRecord& record : records) {
        const TLayerGrid grid = GridOf(record, header.width, header.height);
        const int32_t ofsx = record.left - grid.x, ofsy = record.top - grid.y;
        const bool moves = ofsx != 0 || ofsy != 0 || grid.width != header.width || grid.height != header.height;
        TPsdLayerScan scan;
        scanner.Scan(record.channels, record.Width(), record.Height(), grid.x, grid.y, grid.width, grid.height,
                     IsGreyLayer(record), ignoreColour, moves, &scan);
        // Read at 32 bits first: with a transparency channel only in the tiles it shows in (it is
        // read first), else in every tile the rectangle touches.
        count->Pass(TileGridUse(32, grid.width, grid.height, scan.read, false));
        // What the layer keeps, and the grid it keeps it in.
        TTileCounts tiles = scan.tiles;
        int64_t width = grid.width, height = grid.height;
        if (moves) {
            // Put onto the canvas's tile grid once read (CMangaLayer::Offset): its pixels are
            // copied out from where they start, the grid is made again as far as they reach, and
            // they are put back, moved by as much as the layer's offset within a tile. A tile moved
            // by part of a tile lands on up to four.
            const TMemoryUse copy = TileGridUse(32, grid.width, grid.height, scan.moved, false);
            if (ofsx % 128 != 0 || ofsy % 128 != 0) tiles = scan.moved;
            width += std::abs(ofsx) + 128;
            height += std::abs(ofsy) + 128;
            count->Pass(TileGridUse(32, grid.width, grid.height, scan.tiles, false) + copy);
            count->Pass(copy + TileGridUse(32, width, height, tiles, false));
        }
        const uint8_t kind = !reduceDepth || scan.bits == 32 ? CMangaLayer::kKind32
                             : scan.bits == 8                  ? CMangaLayer::kKind8
                                                               : CMangaLayer::kKind1;
        if (kind != CMangaLayer::kKind32) count->Pass(DepthReductionUse(BitsOfLayerKind(kind), width, height, tiles));
        TMemoryUse kept = RasterLayerUse(kind, width, height, tiles);
        kept.bytes -= emptyLayer;
        count->Keep(kept);
        count->Pass(LayerHistogramBytes(kind, tiles.level[0]));
    }
}

// What the document of the records will hold, weighed before the canvas is set, in the order the
// reader makes it: the canvas, every record's layer made empty at 32 bits, then layer by layer the
// tiles it holds at 32 bits while its pixels are read (and once more while a layer reaching past the
// canvas is put in place), and what stays of it: the tiles that show something, at the depth it is
// kept at (an 8-bit or 1-bit layer of one colour, found by scanning its channels), with their
// reduced levels. The active layer's copy is made at its first use, after the open. The
// input is left where it was.
bool WeighRecords(TReadState* s, const TPsdHeader& header, const std::vector<TLayerRecord>& records, bool reduceDepth,
                  bool ignoreColour) {
    CPsdInput* in = s->in;
    const int64_t channelsStart = in->Position();
    CMemoryCount count;
    // Set first: the reduced image setting it asks for only while nothing else is held.
    count.Pass(OpenedCanvasAsked(header.width, header.height));
    count.Keep(OpenedCanvasBytes(header.width, header.height));
    const int64_t emptyLayer = RasterLayerBytes(CMangaLayer::kKind32, header.width, header.height, 0);
    for (size_t i = 0; i < records.size(); ++i) count.Keep(emptyLayer);
    CountRecordLayers(in, header, records, reduceDepth, ignoreColour, emptyLayer, &count);
    if (!in->Seek(channelsStart)) return s->Fail(EPsdError::kDamaged);
    const std::string why = OpenMemoryRefusal(count.Peak() + OpenWorkingBytes(count.Peak()), EOpenedKind::kPicture);
    return why.empty() || FailForMemory(s, why);
}

// The layer a record stands for, added above the others with the record's fields.
bool MakeLayer(TReadState* s, TLayerRecord* record) {
    int32_t index = 0;
    record->layer = s->document->AddLayer32(&index);
    if (!record->layer) return s->Fail(EPsdError::kTooManyLayers);
    TMangaLayerProp& prop = record->layer->prop;
    prop.protectAlpha = record->protectAlpha;
    prop.visible = record->visible;
    prop.mode = record->mode;
    if (record->name) prop.name = *record->name;
    return true;
}

bool HasTransparency(const TLayerRecord& record) {
    for (const TChannelEntry& c : record.channels)
        if (c.id == kPsdTransparencyId) return true;
    return false;
}

// Walks the rows of a rectangle of the layer's grid on the tiles' own rows, without copying them:
// row(r) is called once for each row r of the rectangle, then change(r, from, pixels, n) for each
// tile's part of it, with the n pixels of the rectangle's columns from `from` on. A part with no tile
// is handed over as transparent pixels, and a tile is made for it only when change leaves something
// there. With heldOnly the layer's transparency is already in its grid: the tiles it does not hold
// are transparent throughout, and their parts are passed over.
template <class TRow, class TChange>
void ChangeRows(CImageTile32* grid, int32_t x, int32_t y, int32_t w, int32_t h, TRow&& row, TChange&& change,
                bool heldOnly = false) {
    uint32_t absent[128];
    // The reader sizes the grid to hold the rectangle; whatever would lie outside it is passed over.
    const int32_t left = std::max(x, 0);
    const int32_t right = int32_t(std::min<int64_t>(int64_t(x) + w, int64_t(grid->width)));
    for (int32_t r = 0; r < h; ++r) {
        const int32_t gy = y + r;
        row(r);
        if (gy < 0 || int64_t(gy) >= int64_t(grid->height)) continue;
        for (int32_t from = left; from < right;) {
            const int32_t column = from >> 7, to = std::min(right, (column + 1) * 128), n = to - from;
            if (CImage32* tile = grid->GetTile(column, gy >> 7)) {
                change(r, from - x, CImageTile32::TileRow(tile, gy) + (from & 127), n);
            } else if (!heldOnly) {
                std::fill(absent, absent + n, 0u);
                change(r, from - x, absent, n);
                if (std::any_of(absent, absent + n, [](uint32_t p) { return p != 0; }))
                    std::copy(absent, absent + n,
                              CImageTile32::TileRow(grid->GetOrCreateTileFast(column, gy >> 7), gy) + (from & 127));
            }
            from = to;
        }
    }
}

// Decodes one channel into the layer's grid at (gx, gy), or passes over it when it is not one the
// layer uses (layer masks among them). The input is left at the channel's end. With alphaRead the
// layer's transparency is in the grid already.
bool ReadChannel(TReadState* s, const TLayerRecord& record, const TChannelEntry& channel, int64_t infoEnd,
                 int32_t gx, int32_t gy, bool alphaRead, std::vector<uint8_t>* values) {
    CPsdInput* in = s->in;
    const int64_t start = in->Position();
    const int32_t w = record.Width(), h = record.Height();
    const int64_t area = int64_t(w) * h;
    if (int64_t(channel.length) > infoEnd - start) return s->Fail(EPsdError::kDamaged);
    const int64_t end = start + channel.length;
    const bool grey = IsGreyLayer(record);
    if (IsUsedChannel(record, channel) && area > 0) {
        uint16_t compression;
        if (channel.length < 2 || !in->U16(&compression)) return s->Fail(EPsdError::kDamaged);
        const int64_t data = int64_t(channel.length) - 2;
        if (compression == 2 || compression == 3) return s->Fail(EPsdError::kCompression);
        if (compression > kPsdCompressionPackBits) return s->Fail(EPsdError::kDamaged);
        const bool packBits = compression == kPsdCompressionPackBits;
        if (packBits ? data < int64_t(h) * 2 + PackBitsMinimumInput(area) : data < area)
            return s->Fail(EPsdError::kDamaged);
        if (packBits) ReadRowByteCounts(in, h);
        CPackBitsReader packets(in, end, area);
        values->resize(size_t(w));
        uint8_t* row = values->data();
        const bool opaqueGrey = grey && !HasTransparency(record);
        bool ok = true;
        auto decode = [&](int32_t) {
            if (ok) ok = packBits ? packets.Decode(row, w) : in->Read(row, w);
        };
        auto put = [&](int32_t, int32_t from, uint32_t* pixels, int32_t n) {
            if (!ok) return;
            if (!grey) PutChannelRgba(pixels, row + from, n, channel.id);
            else if (opaqueGrey) PutChannelGreyOpaque(pixels, row + from, n);
            else PutChannelGreyAlpha(pixels, row + from, n, channel.id);
        };
        ChangeRows(&record.layer->tiles32, gx, gy, w, h, decode, put, alphaRead);
        if (!ok) return s->Fail(EPsdError::kDamaged);
    }
    return in->Seek(end) || s->Fail(EPsdError::kDamaged);
}

// White becomes transparent and every colour black ink as strong as it is dark.
void IgnoreColour(CImageTile32* grid, int32_t x, int32_t y, int32_t w, int32_t h) {
    ChangeRows(grid, x, y, w, h, [](int32_t) {}, [](int32_t, int32_t, uint32_t* pixels, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t a = pixels[i] >> 24;
            if (a == 0) continue;
            pixels[i] = (a * (255 - PixelLuminance(pixels[i])) / 255) << 24;
        }
    });
}

bool ReadLayerPixels(TReadState* s, TLayerRecord& record, int64_t infoEnd, bool reduceDepth, bool ignoreColour,
                     int32_t* channelStep, int32_t channelTotal, std::vector<uint8_t>* values) {
    CMangaEngine* document = s->document;
    CMangaLayer* layer = record.layer;
    const int32_t w = record.Width(), h = record.Height();
    const bool content = int64_t(w) * h > 0;
    const TLayerGrid grid = GridOf(record, document->width, document->height);
    const int32_t gx = grid.x, gy = grid.y;
    if (content) {
        if ((int32_t(layer->tiles32.width) != grid.width || int32_t(layer->tiles32.height) != grid.height) &&
            !layer->tiles32.Resize(grid.width, grid.height))
            return s->Fail(EPsdError::kNoMemory);
        layer->prop.ofsx = record.left - gx;
        layer->prop.ofsy = record.top - gy;
    }
    // The transparency is read first, wherever the file puts it: the colours then go only into the
    // tiles it shows in, and a page of mostly transparent layers is never held whole at 32 bits.
    CPsdInput* in = s->in;
    const int64_t start = in->Position();
    std::vector<int64_t> offsets;
    int64_t at = start, transparencyAt = -1;
    for (const TChannelEntry& channel : record.channels) {
        if (channel.id == kPsdTransparencyId && transparencyAt < 0 && IsUsedChannel(record, channel))
            transparencyAt = at;
        offsets.push_back(at);
        at += channel.length;
    }
    if (transparencyAt >= 0) {
        for (size_t i = 0; i < record.channels.size(); ++i) {
            if (offsets[i] != transparencyAt) continue;
            ReportProgressStep(s->progress, (*channelStep)++, channelTotal);
            if (!in->Seek(offsets[i]) || !ReadChannel(s, record, record.channels[i], infoEnd, gx, gy, false, values))
                return s->error == EPsdError::kNone ? s->Fail(EPsdError::kDamaged) : false;
        }
    }
    for (size_t i = 0; i < record.channels.size(); ++i) {
        if (offsets[i] == transparencyAt) continue;
        ReportProgressStep(s->progress, (*channelStep)++, channelTotal);
        if (!in->Seek(offsets[i]) ||
            !ReadChannel(s, record, record.channels[i], infoEnd, gx, gy, transparencyAt >= 0, values))
            return s->error == EPsdError::kNone ? s->Fail(EPsdError::kDamaged) : false;
    }
    if (!in->Seek(at)) return s->Fail(EPsdError::kDamaged);
    if (content && !HasTransparency(record) && !IsGreyLayer(record)) {
        ChangeRows(&layer->tiles32, gx, gy, w, h, [](int32_t) {}, [](int32_t, int32_t, uint32_t* pixels, int32_t n) {
            for (int32_t i = 0; i < n; ++i) pixels[i] |= 0xFF000000u;
        });
    }
    if (content && ignoreColour) IgnoreColour(&layer->tiles32, gx, gy, w, h);
    layer->prop.alpha = record.opacity;
    layer->prop.clipping = record.clipping;
    bool gaveUp = ReleaseEmptyTiles32(&layer->tiles32);
    if (layer->prop.ofsx != 0 || layer->prop.ofsy != 0 || int32_t(layer->tiles32.width) != document->width ||
        int32_t(layer->tiles32.height) != document->height) {
        layer->Offset(0, 0);
        gaveUp = true;
    }
    // The tiles that show nothing and those the move gave up are not kept for later: the open holds
    // what it makes.
    if (gaveUp) FreeSpareTiles();
    if (!(reduceDepth && ReduceLayerDepth(layer))) {
        layer->UpdatePreviews();
        layer->ComputeHistograms();
    }
    return true;
}

// What plane `plane` of the merged image gives the pixels of a row of a 32-bit layer, over what the
// planes before it gave.
void PutMergedPlane(const TPsdHeader& header, const uint8_t* palette, int32_t plane, const uint8_t* row,
                    uint32_t* out, int32_t w) {
    if (header.mode == kPsdModeRgb && plane < 3) {
        const int shift = 16 - plane * 8;
        for (int32_t x = 0; x < w; ++x) out[x] = (out[x] & ~(0xFFu << shift)) | uint32_t(row[x]) << shift | 0xFF000000u;
    } else if (header.mode == kPsdModeIndexed && plane == 0) {
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t v = row[x];
            out[x] = 0xFF000000u | uint32_t(palette[v]) << 16 | uint32_t(palette[256 + v]) << 8 | palette[512 + v];
        }
    } else if (header.mode == kPsdModeGrey && plane == 0) {
        // Further planes of a flat greyscale file are extra alpha channels, not transparency.
        for (int32_t x = 0; x < w; ++x) out[x] = 0xFF000000u | uint32_t(row[x]) * 0x010101u;
    } else {
        for (int32_t x = 0; x < w; ++x) out[x] |= 0xFF000000u;
    }
}

// The merged image into a grid of the layer's kind, each row written once as it is complete (all
// planes of a colour image read side by side), the layer's levels and histograms made as the tile
// rows come; the layer then takes the grid. kNone when read; kDamaged-like errors as the plane by
// plane reader gives them. *sideBySide is false when a colour image has to be read plane by plane.
EPsdError ReadMergedRows(TReadState* s, const TPsdHeader& header, const uint8_t* palette, CMangaLayer* layer,
                         bool* sideBySide) {
    *sideBySide = true;
    const int32_t w = header.width, h = header.height;
    const int64_t rowBytes = PsdPlaneRowBytes(header);
    const uint8_t lastMask = uint8_t(0xFFu >> (7 - ((w - 1) & 7)));
    if (layer->kind == CMangaLayer::kKind32) {
        CImageTile32 grid;
        CLayerBandBuild build(&grid);
        grid.Resize(w, h);
        CTileRowWriter<CImageTile32> writer(&grid, build.Callback());
        *sideBySide = build.Read([&] {
            return ReadPsdMergedRows(
                s->in, header,
                [&](int32_t y, const uint8_t* const* planes) {
                    uint32_t* out = writer.Row();
                    std::fill(out, out + w, 0u);
                    for (int32_t c = 0; c < header.channels; ++c)
                        PutMergedPlane(header, palette, c, planes[c], out, w);
                    writer.Store(y);
                },
                s->progress);
        });
        if (*sideBySide) build.HandTo(layer);
        return EPsdError::kNone;
    }
    // One plane: a grey or bitmap image, its rows in order.
    CImageTile8 grid8;
    CImageTile1 grid1;
    const bool bits = layer->kind == CMangaLayer::kKind1;
    CLayerBandBuild build = bits ? CLayerBandBuild(&grid1) : CLayerBandBuild(&grid8);
    std::optional<CTileRowWriter<CImageTile8>> writer8;
    std::optional<CTileRowWriter<CImageTile1>> writer1;
    if (bits) {
        grid1.Resize(w, h);
        writer1.emplace(&grid1, build.Callback());
    } else {
        grid8.Resize(w, h);
        writer8.emplace(&grid8, build.Callback());
    }
    EPsdError read = EPsdError::kNone;
    build.Read([&] {
        read = ReadPsdMergedImage(
            s->in, header,
            [&](int32_t plane, int32_t y, const uint8_t* row) {
                if (plane != 0) return;
                if (bits) {
                    uint8_t* out = writer1->Row();
                    for (int64_t i = 0; i < rowBytes; ++i) out[i] = ReversedBitOrder(row[i]);
                    out[rowBytes - 1] &= lastMask;
                    writer1->Store(y);
                } else {
                    uint8_t* out = writer8->Row();
                    for (int32_t x = 0; x < w; ++x) out[x] = uint8_t(255 - row[x]);
                    writer8->Store(y);
                }
            },
            s->progress);
        return read == EPsdError::kNone;
    });
    if (read == EPsdError::kNone) build.HandTo(layer);
    return read;
}

// The document of a file without layer records, weighed before the canvas is set: one layer of the
// merged image's depth, read straight into its tiles.
bool WeighMergedLayer(TReadState* s, const TPsdHeader& header) {
    const std::string why = PictureHoldRefusal({header.width, header.height, PsdMergedDepth(header), true, 0});
    return why.empty() || FailForMemory(s, why);
}

// A file without layer records: one layer of the merged image's depth.
bool ReadMergedLayer(TReadState* s, const TPsdHeader& header, const uint8_t* palette) {
    CMangaEngine* document = s->document;
    const int32_t depth = PsdMergedDepth(header);
    int32_t index = 0;
    CMangaLayer* layer = depth == 8 ? document->AddLayer8(&index)
                         : depth == 1 ? document->AddLayer1(&index)
                                      : document->AddLayer32(&index);
    if (!layer) return s->Fail(EPsdError::kNoMemory);
    bool sideBySide = true;
    const EPsdError rows = ReadMergedRows(s, header, palette, layer, &sideBySide);
    if (rows != EPsdError::kNone) return s->Fail(rows);
    if (sideBySide) return true;
    // A colour image whose planes do not lie where its table says: plane by plane, each one's rows
    // written over what the planes before gave.
    const int32_t w = header.width;
    const EPsdError read = ReadPsdMergedImage(
        s->in, header,
        [&](int32_t plane, int32_t y, const uint8_t* row) {
            uint32_t* out = layer->tiles32.GetRowBuffer();
            layer->tiles32.ReadRowSpan(out, 0, y, w);
            PutMergedPlane(header, palette, plane, row, out, w);
            layer->tiles32.WriteRowSpan(out, 0, y, w);
        },
        s->progress);
    if (read != EPsdError::kNone) return s->Fail(read);
    layer->UpdatePreviews();
    layer->ComputeHistograms();
    return true;
}

// What the file gives before anything is made of it: its header and palette, its resolution and
// target layer, where its layer data end and its layer records.
struct TPsdPlan {
    TPsdHeader header;
    uint8_t palette[kPsdPaletteSize];
    int32_t dpi = 0;
    int32_t target = -1;
    bool targetRead = false;
    int64_t sectionEnd = 0;
    int64_t infoEnd = 0;
    int32_t channelTotal = 0;
    std::vector<TLayerRecord> records;
};

// Reads and checks everything up to the layers' pixels, and weighs the document they make before
// the canvas, whose own images grow with it, is set; nothing is made.
bool PlanDocument(TReadState* s, TPsdPlan* plan, bool reduceDepth, bool ignoreColour) {
    CPsdInput* in = s->in;
    const TPsdHeader& header = plan->header;
    const EPsdError start = ReadPsdStart(in, &plan->header, plan->palette, [&](uint16_t id, uint32_t size) {
        uint8_t data[16];
        if (id == kPsdResourceResolution && size >= 16 && in->Read(data, 16)) {
            const int64_t sum = int64_t(int32_t(LoadBe32(data))) + int32_t(LoadBe32(data + 8));
            plan->dpi = int32_t((sum / 2) >> 16);
        } else if (id == kPsdResourceTargetLayer && size == 2 && in->Read(data, 2)) {
            plan->target = int16_t(LoadBe16(data));
            plan->targetRead = true;
        }
    });
    if (start != EPsdError::kNone) return s->Fail(start);
    uint32_t sectionLength;
    if (!ReadLayerSectionLength(in, &sectionLength, &plan->sectionEnd)) return s->Fail(EPsdError::kDamaged);
    // Every file ends with its merged image: one too short for it is damaged, and a few bytes
    // claiming a huge canvas make nothing of that size.
    const int64_t sectionStart = in->Position();
    if (!in->Seek(plan->sectionEnd) || !MergedImageFits(*in, header) || !in->Seek(sectionStart))
        return s->Fail(EPsdError::kDamaged);
    uint32_t infoLength = 0;
    if (sectionLength != 0 && (!in->U32(&infoLength) || int64_t(infoLength) > plan->sectionEnd - in->Position()))
        return s->Fail(EPsdError::kDamaged);
    // Bitmap and indexed images have no layers in Photoshop; records that other writers add there
    // hold 1-bit or palette data, and the merged image shows the same picture.
    const bool layersAllowed = header.mode == kPsdModeGrey || header.mode == kPsdModeRgb;
    std::vector<TLayerRecord>& records = plan->records;
    if (sectionLength != 0 && infoLength != 0 && layersAllowed) {
        plan->infoEnd = in->Position() + infoLength;
        int16_t stored;
        if (!in->S16(&stored)) return s->Fail(EPsdError::kDamaged);
        // A negative count only says that the merged image's first extra channel is its transparency.
        const int32_t count = std::abs(int32_t(stored));
        if (count > CMangaEngine::kMaxLayers) return s->Fail(EPsdError::kTooManyLayers);
        records.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            ReportProgressStep(s->progress, i, count);
            if (!ReadRecord(s, plan->infoEnd, &records[size_t(i)])) return false;
            plan->channelTotal += int32_t(records[size_t(i)].channels.size());
        }
        if (!CheckRecords(s, records, plan->infoEnd - in->Position())) return false;
    }
    return records.empty() ? WeighMergedLayer(s, header) : WeighRecords(s, header, records, reduceDepth, ignoreColour);
}

bool ReadDocument(TReadState* s, bool reduceDepth, bool ignoreColour) {
    CPsdInput* in = s->in;
    CMangaEngine* document = s->document;
    TPsdPlan plan;
    if (!PlanDocument(s, &plan, reduceDepth, ignoreColour)) return false;
    if (!document->InitCanvas(plan.header.width, plan.header.height)) return s->Fail(EPsdError::kNoMemory);
    document->SetDpi(plan.dpi);
    if (!plan.records.empty()) {
        for (TLayerRecord& record : plan.records)
            if (!MakeLayer(s, &record)) return false;
        std::vector<uint8_t> values;
        int32_t channelStep = 0;
        for (TLayerRecord& record : plan.records) {
            if (!ReadLayerPixels(s, record, plan.infoEnd, reduceDepth, ignoreColour, &channelStep, plan.channelTotal,
                                 &values))
                return false;
        }
    } else {
        if (!in->Seek(plan.sectionEnd)) return s->Fail(EPsdError::kDamaged);
        if (!ReadMergedLayer(s, plan.header, plan.palette)) return false;
    }
    // The document is new: its active layer's copy is made at its first use.
    document->SetActiveLayerCopyingLater(plan.targetRead ? plan.target : document->GetLayerCount() - 1);
    return true;
}

}  // namespace

void PutChannelRgba(uint32_t* pixels, const uint8_t* values, int32_t n, int16_t id) {
    if (id == kPsdTransparencyId) {
        for (int32_t i = 0; i < n; ++i) pixels[i] = (pixels[i] & 0x00FFFFFFu) | uint32_t(values[i]) << 24;
        return;
    }
    if (id < 0 || id > 2) return;
    const int shift = 16 - id * 8;
    const uint32_t keep = ~(0xFFu << shift);
    for (int32_t i = 0; i < n; ++i) pixels[i] = (pixels[i] & keep) | uint32_t(values[i]) << shift;
}

void PutChannelGreyAlpha(uint32_t* pixels, const uint8_t* values, int32_t n, int16_t id) {
    if (id == kPsdTransparencyId) {
        PutChannelRgba(pixels, values, n, id);
    } else if (id == 0) {
        for (int32_t i = 0; i < n; ++i) pixels[i] = (pixels[i] & 0xFF000000u) | uint32_t(values[i]) * 0x010101u;
    }
}

void PutChannelGreyOpaque(uint32_t* pixels, const uint8_t* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) pixels[i] = 0xFF000000u | uint32_t(values[i]) * 0x010101u;
}

bool LoadPsdLayered(const std::string& path, CMangaEngine* document, bool reduceDepth, bool ignoreColour,
                    TProgressCallback progress, EPsdError* error) {
    CPsdInput in;
    if (!in.Open(path)) {
        if (error) *error = EPsdError::kCannotOpen;
        return false;
    }
    return LoadPsdLayeredFrom(&in, document, reduceDepth, ignoreColour, progress, error);
}

EPsdError CheckPsdLayered(const std::string& path, bool reduceDepth, bool ignoreColour) {
    CPsdInput in;
    if (!in.Open(path)) return EPsdError::kCannotOpen;
    TReadState state{&in, nullptr, nullptr};
    TPsdPlan plan;
    return PlanDocument(&state, &plan, reduceDepth, ignoreColour) ? EPsdError::kNone : state.error;
}

bool LoadPsdLayeredFrom(CPsdInput* in, CMangaEngine* document, bool reduceDepth, bool ignoreColour,
                        TProgressCallback progress, EPsdError* error) {
    TReadState state{in, document, progress};
    const bool ok = ReadDocument(&state, reduceDepth, ignoreColour);
    if (error) *error = ok ? EPsdError::kNone : state.error;
    return ok;
}

}  // namespace tavu
