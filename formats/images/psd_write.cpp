#include "formats/images/psd_write.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "document/manga_engine.h"
#include "formats/images/psd_blend_mode.h"
#include "formats/images/psd_merged.h"
#include "formats/images/psd_rows.h"
#include "image/file_seek.h"
#include "image/image32.h"
#include "image/string_merge.h"
#include "image/tile_transparency.h"
#include "support/textcode/sjis.h"
#include "support/textcode/sjis_utf16.h"

namespace tavu {

namespace {

// Rows of the merged image composited at a time.
constexpr int32_t kBandRows = 128;
// Flags of a layer record: transparency protected, hidden, and bit 3, which says bit 4 is valid.
constexpr uint8_t kLayerBitProtectAlpha = 1;
constexpr uint8_t kLayerBitHidden = 2;
constexpr uint8_t kLayerBit4Valid = 8;

void WriteBe16(CFileSeek* file, uint16_t v) {
    uint8_t b[2];
    StoreBe16(b, v);
    file->Write(b, 2);
}

void WriteBe32(CFileSeek* file, uint32_t v) {
    uint8_t b[4];
    StoreBe32(b, v);
    file->Write(b, 4);
}

void AppendBe16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(uint8_t(v >> 8));
    out->push_back(uint8_t(v));
}

void AppendBe32(std::vector<uint8_t>* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

void MergeBe16(CStringMerge* out, uint16_t v) {
    uint8_t b[2];
    StoreBe16(b, v);
    out->Append(b, 2);
}

void MergeBe32(CStringMerge* out, uint32_t v) {
    uint8_t b[4];
    StoreBe32(b, v);
    out->Append(b, 4);
}

// The table of row lengths ahead of a PackBits channel, filled in once its rows are written, then
// the rows. Answers the bytes written.
int64_t WriteChannelRows(CFileSeek* file, CPsdRowPacker& packer, bool packBits, int32_t w, int32_t h,
                         const CPsdRowPacker::TSource& source) {
    if (!packBits) return packer.Write(file, false, w, h, nullptr, source);
    std::vector<uint8_t> table(size_t(h) * 2, 0);
    const int64_t tableAt = file->GetPosition();
    file->Write(table.data(), int64_t(table.size()));
    const int64_t total = int64_t(table.size()) + packer.Write(file, true, w, h, table.data(), source);
    const int64_t end = file->GetPosition();
    file->Skip(tableAt - end);
    file->Write(table.data(), int64_t(table.size()));
    file->Skip(end - file->GetPosition());
    return total;
}

uint8_t ColourByte(uint32_t colour, int32_t channel) {
    static const int kShift[4] = {16, 8, 0, 24};
    return uint8_t(colour >> kShift[channel & 3]);
}

// The name as a length-prefixed string padded to a multiple of 4, at most 255 bytes of text; a
// longer name is cut before the character that would not fit whole.
std::vector<uint8_t> PascalName(const std::string& name) {
    size_t n = 0;
    while (n < name.size()) {
        const size_t step = IsSjisLeadByte(uint8_t(name[n])) && n + 1 < name.size() ? 2 : 1;
        if (n + step > 255) break;
        n += step;
    }
    std::vector<uint8_t> field;
    field.push_back(uint8_t(n));
    field.insert(field.end(), name.begin(), name.begin() + ptrdiff_t(n));
    while (field.size() % 4) field.push_back(0);
    return field;
}

// The name as the Unicode layer name block ('luni'): other programs read the name field as their
// own code page, so the name is given once more as UTF-16 (a 4-byte count of code units, then the
// units, big-endian), padded to a multiple of 4 as the format's own writer pads it.
std::vector<uint8_t> UnicodeNameBlock(const std::string& name) {
    const std::u16string units = SjisToUtf16(name);
    std::vector<uint8_t> data;
    AppendBe32(&data, uint32_t(units.size()));
    for (char16_t u : units) AppendBe16(&data, uint16_t(u));
    while (data.size() % 4) data.push_back(0);
    std::vector<uint8_t> block = {'8', 'B', 'I', 'M', 'l', 'u', 'n', 'i'};
    AppendBe32(&block, uint32_t(data.size()));
    block.insert(block.end(), data.begin(), data.end());
    return block;
}

// One channel (0 red, 1 green, 2 blue, 3 alpha) of the rectangle (x, y, w, h) of a grid, raw or as
// PackBits with its table of row lengths, without the compression field. Answers the bytes written.
// 8-bit and 1-bit grids give the colour's bytes as red, green and blue and their ink as alpha. The
// grids are only read, each slot's row into its own buffer.
int64_t WriteChannel32(CFileSeek* file, CPsdRowPacker& packer, const CImageTile32* grid, int32_t channel,
                       bool packBits, int32_t x, int32_t y, int32_t w, int32_t h) {
    const int shift = channel == 3 ? 24 : 16 - (channel & 3) * 8;
    return WriteChannelRows(file, packer, packBits, w, h, [=](int32_t r, uint32_t* buffer, uint8_t* bytes) {
        TChannelRow row;
        if (!grid->ReadRowSpan(buffer, x, y + r, w)) return row;  // no tile: w zero bytes
        const uint32_t* p = buffer + x;
        for (int32_t i = 0; i < w; ++i) bytes[i] = uint8_t(p[i] >> shift);
        row.bytes = bytes;
        return row;
    });
}

// A channel of an 8-bit or 1-bit layer: red, green and blue the colour's bytes on every row, alpha
// the ink, which ink(r, scratch, bytes) gives as a row of w bytes (null where the row has no tile).
int64_t WriteInkChannel(CFileSeek* file, CPsdRowPacker& packer, uint32_t colour, int32_t channel, bool packBits,
                        int32_t w, int32_t h, const std::function<const uint8_t*(int32_t, uint8_t*, uint8_t*)>& ink) {
    return WriteChannelRows(file, packer, packBits, w, h, [&](int32_t r, uint32_t* scratch, uint8_t* bytes) {
        TChannelRow row;
        if (channel < 3) {
            row.value = ColourByte(colour, channel);
            return row;
        }
        row.asRun = false;
        row.bytes = ink(r, reinterpret_cast<uint8_t*>(scratch), bytes);
        return row;
    });
}

int64_t WriteChannel8(CFileSeek* file, CPsdRowPacker& packer, const CImageTile8* grid, uint32_t colour,
                      int32_t channel, bool packBits, int32_t x, int32_t y, int32_t w, int32_t h) {
    return WriteInkChannel(file, packer, colour, channel, packBits, w, h,
                           [=](int32_t r, uint8_t* buffer, uint8_t*) -> const uint8_t* {
                               return grid->ReadRowSpan(buffer, x, y + r, w) ? buffer + x : nullptr;
                           });
}

int64_t WriteChannel1(CFileSeek* file, CPsdRowPacker& packer, const CImageTile1* grid, uint32_t colour,
                      int32_t channel, bool packBits, int32_t x, int32_t y, int32_t w, int32_t h) {
    return WriteInkChannel(file, packer, colour, channel, packBits, w, h,
                           [=](int32_t r, uint8_t* buffer, uint8_t* bytes) -> const uint8_t* {
                               if (!grid->ReadRowSpan(buffer, x, y + r, w)) return nullptr;
                               for (int32_t i = 0; i < w; ++i) {
                                   const int32_t px = x + i;
                                   bytes[i] = (buffer[px >> 3] >> (px & 7)) & 1 ? 255 : 0;
                               }
                               return bytes;
                           });
}

// What the writer needs of one layer: its grid of pixels for the channels and their rectangle.
struct TLayerPlan {
    CMangaLayer* layer = nullptr;
    CImageTile32* grid32 = nullptr;
    NRECT rect;
};

NRECT ContentRect(const TLayerPlan& plan) {
    const CMangaLayer& layer = *plan.layer;
    NRECT r = plan.grid32                           ? plan.grid32->GetPixelBounds()
              : layer.kind == CMangaLayer::kKind8 ? layer.tiles8.GetPixelBounds()
                                                  : layer.tiles1.GetPixelBounds();
    // A layer without content still needs a rectangle that holds a pixel.
    if (r.width <= 0 || r.height <= 0) r.Set(0, 0, 1, 1);
    return r;
}

int64_t WritePlanChannel(CFileSeek* file, CPsdRowPacker& packer, const TLayerPlan& plan, int32_t channel,
                         const TPsdSaveOptions& options) {
    const CMangaLayer* layer = plan.layer;
    const NRECT& r = plan.rect;
    const bool packBits = options.packBits != 0;
    if (plan.grid32) return WriteChannel32(file, packer, plan.grid32, channel, packBits, r.x, r.y, r.width, r.height);
    uint32_t colour = layer->prop.color;
    if (options.forceBlackOrWhite) colour = CMangaEngine::ToMonoColor(colour);
    if (layer->kind == CMangaLayer::kKind8 && (layer->prop.halftoneType == 0 || options.ignoreHalftone))
        return WriteChannel8(file, packer, &layer->tiles8, colour, channel, packBits, r.x, r.y, r.width, r.height);
    return WriteChannel1(file, packer, &layer->tiles1, colour, channel, packBits, r.x, r.y, r.width, r.height);
}

// The most the layer and mask section may hold after its own length field.
std::atomic<int64_t> gLayerSectionMost{int64_t(UINT32_MAX) + 4};

// A record's rectangle (top, left, bottom, right) into its four fields at p.
void StoreRect(uint8_t* p, const TLayerPlan& plan) {
    const TMangaLayerProp& prop = plan.layer->prop;
    const int32_t top = plan.rect.y + prop.ofsy, left = plan.rect.x + prop.ofsx;
    StoreBe32(p, uint32_t(top));
    StoreBe32(p + 4, uint32_t(left));
    StoreBe32(p + 8, uint32_t(top + plan.rect.height));
    StoreBe32(p + 12, uint32_t(left + plan.rect.width));
}

// The layer and mask section: the records, then every channel, with the lengths filled in after.
// A vector layer is drawn into a grid of its own only when its channels are written, and the grid
// goes before the next layer's: the section never holds more than one drawn layer, and the
// rectangle of a drawn layer's record is filled in with the lengths.
// False, the section left unfinished, when it grows past what its 32-bit length can say: a PSD file
// keeps its layers in at most 4 GB, and a length cut to 32 bits would leave a file no program can
// read.
bool WriteLayerSection(CFileSeek* file, CPsdRowPacker& packer, CMangaEngine* document,
                       const TPsdSaveOptions& options, TProgressCallback progress) {
    const int32_t count = document->GetLayerCount();
    std::vector<TLayerPlan> plans(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        TLayerPlan& plan = plans[size_t(i)];
        plan.layer = document->GetLayerAt(i);
        if (plan.layer->kind == CMangaLayer::kKind32) plan.grid32 = &plan.layer->tiles32;
        if (!plan.layer->IsVector()) plan.rect = ContentRect(plan);
    }

    const int64_t sectionAt = file->GetPosition();
    WriteBe32(file, 0);
    WriteBe32(file, 0);

    std::vector<uint8_t> records;
    std::vector<size_t> lengthFields;
    std::vector<size_t> rectFields;
    // A negative count tells other programs that the merged image's fourth channel is its
    // transparency rather than an extra alpha channel; the readers here take its absolute value.
    AppendBe16(&records, uint16_t(-count));
    for (int32_t i = 0; i < count; ++i) {
        const TLayerPlan& plan = plans[size_t(i)];
        const TMangaLayerProp& prop = plan.layer->prop;
        rectFields.push_back(records.size());
        records.resize(records.size() + 16, 0);
        StoreRect(records.data() + rectFields.back(), plan);
        AppendBe16(&records, 4);
        for (int16_t id : {int16_t(0), int16_t(1), int16_t(2), int16_t(-1)}) {
            AppendBe16(&records, uint16_t(id));
            lengthFields.push_back(records.size());
            AppendBe32(&records, 0);
        }
        records.insert(records.end(), {'8', 'B', 'I', 'M'});
        const char* key = PsdBlendKey(prop.mode);
        records.insert(records.end(), key, key + 4);
        records.push_back(prop.alpha);
        records.push_back(prop.clipping ? 1 : 0);
        records.push_back(uint8_t((prop.protectAlpha ? kLayerBitProtectAlpha : 0) | (prop.visible ? 0 : kLayerBitHidden) |
                                  kLayerBit4Valid));
        records.push_back(0);
        const std::vector<uint8_t> name = PascalName(prop.name);
        const std::vector<uint8_t> unicodeName = UnicodeNameBlock(prop.name);
        AppendBe32(&records, uint32_t(name.size() + unicodeName.size() + 8));
        AppendBe32(&records, 0);
        AppendBe32(&records, 0);
        records.insert(records.end(), name.begin(), name.end());
        records.insert(records.end(), unicodeName.begin(), unicodeName.end());
    }
    file->Write(records.data(), int64_t(records.size()));

    for (int32_t i = 0; i < count; ++i) {
        TLayerPlan& plan = plans[size_t(i)];
        std::unique_ptr<CImageTile32> drawn;
        if (plan.layer->IsVector()) {
            drawn = std::make_unique<CImageTile32>();
            drawn->Resize(document->width, document->height);
            plan.layer->RenderVectorsScaled(drawn.get(), progress);
            plan.grid32 = drawn.get();
            plan.rect = ContentRect(plan);
            StoreRect(records.data() + rectFields[size_t(i)], plan);
        }
        for (int32_t c = 0; c < 4; ++c) {
            ReportProgressStep(progress, i * 4 + c, count * 4);
            WriteBe16(file, options.packBits ? kPsdCompressionPackBits : kPsdCompressionRaw);
            const int64_t bytes = WritePlanChannel(file, packer, plan, c, options);
            StoreBe32(records.data() + lengthFields[size_t(i) * 4 + size_t(c)], uint32_t(bytes + 2));
            if (file->GetPosition() - sectionAt > gLayerSectionMost) return false;
        }
        plan.grid32 = nullptr;
    }
    if (file->GetPosition() & 1) file->PadToAlign(2);
    WriteBe32(file, 0);

    // The channel lengths, the rectangles of drawn layers and the section lengths, now that they
    // are known.
    const int64_t end = file->GetPosition();
    const int64_t total = end - sectionAt;
    if (total > gLayerSectionMost) return false;
    file->Skip(sectionAt - end);
    WriteBe32(file, uint32_t(total - 4));
    WriteBe32(file, uint32_t(total - 12));
    file->Write(records.data(), int64_t(records.size()));
    file->Skip(end - file->GetPosition());
    return true;
}

// The merged image: the compression field, with PackBits one table of row lengths for all planes
// ahead of them (filled in at the end), then each plane's rows as the packer writes them.
class CMergedWriter {
public:
    CMergedWriter(CFileSeek* file, CPsdRowPacker& packer, bool packBits, int32_t rowBytes, int32_t rows)
        : file_(file), packer_(packer), packBits_(packBits), rowBytes_(rowBytes) {
        WriteBe16(file, packBits ? kPsdCompressionPackBits : kPsdCompressionRaw);
        if (packBits) {
            table_.assign(size_t(rows) * 2, 0);
            tableAt_ = file->GetPosition();
            file->Write(table_.data(), int64_t(table_.size()));
        }
    }
    // The next n rows of the planes, source(r, ...) giving the r-th of them.
    void Rows(int32_t n, const CPsdRowPacker::TSource& source, const std::function<void(int32_t)>& taken = nullptr) {
        packer_.Write(file_, packBits_, rowBytes_, n, packBits_ ? table_.data() + next_ * 2 : nullptr, source, taken);
        next_ += size_t(n);
    }
    void Finish() {
        if (!packBits_) return;
        const int64_t end = file_->GetPosition();
        file_->Skip(tableAt_ - end);
        file_->Write(table_.data(), int64_t(table_.size()));
        file_->Skip(end - file_->GetPosition());
    }

private:
    CFileSeek* file_;
    CPsdRowPacker& packer_;
    bool packBits_;
    int32_t rowBytes_;
    std::vector<uint8_t> table_;
    int64_t tableAt_ = 0;
    size_t next_ = 0;
};

// The composite of all layers over transparency, once per plane, in bands of 128 rows composed on
// the calling thread (the compositor spreads each over the worker threads); its colours are matted
// on white where it is partly transparent, as every reader of the format expects.
void WriteLayeredMerged(CFileSeek* file, CPsdRowPacker& packer, CMangaEngine* document, bool packBits,
                        TProgressCallback progress) {
    const int32_t w = document->width, h = document->height;
    CMergedWriter writer(file, packer, packBits, w, h * 4);
    CImage32 band(w, kBandRows);
    TCompositeOptions options;
    options.background = 0;
    int64_t started = 0;
    for (int32_t plane = 0; plane < 4; ++plane) {
        const int shift = plane == 3 ? 24 : 16 - plane * 8;
        for (int32_t y = 0; y < h; y += kBandRows, started += kBandRows) {
            document->Composite(&band, options, y / kBandRows, 0);
            ReportProgressStep(progress, int32_t(started * 100 / (int64_t(h) * 4)), 100);
            writer.Rows(std::min(kBandRows, h - y), [&](int32_t r, uint32_t*, uint8_t* row) {
                const uint32_t* p = band.GetPixelPtr(0, r);
                // The alpha plane is the same either way.
                if (plane < 3) {
                    for (int32_t x = 0; x < w; ++x) row[x] = uint8_t(MattePixelOnWhite(p[x]) >> shift);
                } else {
                    for (int32_t x = 0; x < w; ++x) row[x] = uint8_t(p[x] >> shift);
                }
                return TChannelRow{row};
            });
        }
    }
    writer.Finish();
}

void WriteFlatMerged(CFileSeek* file, CPsdRowPacker& packer, const CMangaLayer* layer, int32_t w, int32_t h,
                     bool packBits, TProgressCallback progress) {
    const auto report = [&](int32_t rows) {
        if (rows % kBandRows == 0 || rows == h) ReportProgressStep(progress, rows, h);
    };
    if (layer->kind == CMangaLayer::kKind32) {
        CMergedWriter writer(file, packer, packBits, w, h * 4);
        const CImageTile32& grid = layer->tiles32;
        for (int32_t plane = 0; plane < 4; ++plane) {
            const int shift = plane == 3 ? 24 : 16 - plane * 8;
            writer.Rows(h, [&](int32_t y, uint32_t* buffer, uint8_t* row) {
                grid.ReadRowSpan(buffer, 0, y, w);
                for (int32_t x = 0; x < w; ++x) row[x] = uint8_t(buffer[x] >> shift);
                return TChannelRow{row};
            }, report);
        }
        writer.Finish();
    } else if (layer->kind == CMangaLayer::kKind8) {
        CMergedWriter writer(file, packer, packBits, w, h);
        const CImageTile8& grid = layer->tiles8;
        writer.Rows(h, [&](int32_t y, uint32_t* scratch, uint8_t* row) {
            uint8_t* buffer = reinterpret_cast<uint8_t*>(scratch);
            grid.ReadRowSpan(buffer, 0, y, w);
            for (int32_t x = 0; x < w; ++x) row[x] = uint8_t(255 - buffer[x]);
            return TChannelRow{row};
        }, report);
        writer.Finish();
    } else {
        const int32_t rowBytes = (w + 7) / 8;
        CMergedWriter writer(file, packer, packBits, rowBytes, h);
        const CImageTile1& grid = layer->tiles1;
        // Bits past the right edge are left clear.
        const uint8_t lastMask = uint8_t(0xFF00 >> (((w - 1) & 7) + 1));
        writer.Rows(h, [&](int32_t y, uint32_t* scratch, uint8_t* row) {
            uint8_t* buffer = reinterpret_cast<uint8_t*>(scratch);
            grid.ReadRowSpan(buffer, 0, y, w);
            for (int32_t i = 0; i < rowBytes; ++i) row[i] = ReversedBitOrder(buffer[i]);
            row[rowBytes - 1] &= lastMask;
            return TChannelRow{row};
        }, report);
        writer.Finish();
    }
}

// A document of one plain layer covering the canvas is written without layer records.
bool IsFlatDocument(const CMangaEngine& document) {
    if (document.GetLayerCount() != 1) return false;
    const CMangaLayer* layer = document.GetLayerAt(0);
    if (layer->IsVector() || layer->prop.ofsx != 0 || layer->prop.ofsy != 0) return false;
    if (layer->GetWidth() != document.width || layer->GetHeight() != document.height) return false;
    return layer->kind != CMangaLayer::kKind32 || !HasTransparentPixel(layer->tiles32);
}

// The widest row the writer writes and the grid row buffer it reads through, over every layer and
// the canvas (a merged plane, a drawn vector layer).
struct TPsdRowSizes {
    int32_t rowBytes = 1;
    size_t scratchWords = 1;
};

TPsdRowSizes RowSizes(const CMangaEngine& document) {
    TPsdRowSizes sizes;
    const int64_t across = (int64_t(document.width) + CImageTile32::kTileMask) >> CImageTile32::kTileShift;
    int64_t rowBytes = document.width, scratch = across * CImageTile32::kTileRowBytes;
    for (int32_t i = 0; i < document.GetLayerCount(); ++i) {
        const CMangaLayer* layer = document.GetLayerAt(i);
        if (!layer || layer->IsVector()) continue;
        rowBytes = std::max<int64_t>(rowBytes, layer->GetWidth());
        scratch = std::max({scratch, layer->tiles32.RowBufferBytes(), layer->tiles8.RowBufferBytes(),
                            layer->tiles1.RowBufferBytes()});
    }
    sizes.rowBytes = int32_t(std::max<int64_t>(rowBytes, 1));
    sizes.scratchWords = size_t(scratch / 4 + 1);
    return sizes;
}

}  // namespace

void AppendResolutionResource(CStringMerge* buffer, int32_t dpi) {
    buffer->Append("8BIM", 4);
    MergeBe16(buffer, kPsdResourceResolution);
    static const char kName[] = "Resolution";
    buffer->AppendByte(uint8_t(sizeof kName - 1));
    buffer->Append(kName, sizeof kName - 1);
    buffer->AppendByte(0);  // 6 + 1 + 10 is odd
    MergeBe32(buffer, 16);
    const uint32_t fixed = uint32_t(dpi) << 16;
    MergeBe32(buffer, fixed);
    MergeBe16(buffer, 1);
    MergeBe16(buffer, 2);
    MergeBe32(buffer, fixed);
    MergeBe16(buffer, 1);
    MergeBe16(buffer, 2);
}

void AppendTargetLayerResource(CStringMerge* buffer, int32_t index) {
    buffer->Append("8BIM", 4);
    MergeBe16(buffer, kPsdResourceTargetLayer);
    static const char kName[] = "TargetLayer";
    buffer->AppendByte(uint8_t(sizeof kName - 1));
    buffer->Append(kName, sizeof kName - 1);
    MergeBe32(buffer, 2);
    MergeBe16(buffer, uint16_t(index));
}

void AppendThumbnailResource(CStringMerge* buffer, const CImage32& image, TPsdThumbnailEncoder encoder) {
    const int32_t w = image.width, h = image.height;
    const uint32_t rowBytes = uint32_t((w * 24 + 31) / 32 * 4);
    const uint32_t total = rowBytes * uint32_t(h);
    uint8_t* block = nullptr;
    int32_t size = 0;
    if (encoder && (!encoder(image, &block, &size) || !block || size <= 0)) {
        std::free(block);
        return;
    }
    const uint32_t dataSize = encoder ? uint32_t(size) : total;
    buffer->Append("8BIM", 4);
    MergeBe16(buffer, kPsdResourceThumbnail);
    static const char kName[] = "Thumbnail";
    buffer->AppendByte(uint8_t(sizeof kName - 1));
    buffer->Append(kName, sizeof kName - 1);
    MergeBe32(buffer, 28 + dataSize);
    MergeBe32(buffer, encoder ? 1 : 0);
    MergeBe32(buffer, uint32_t(w));
    MergeBe32(buffer, uint32_t(h));
    MergeBe32(buffer, rowBytes);
    MergeBe32(buffer, total);
    MergeBe32(buffer, dataSize);
    MergeBe16(buffer, 24);
    MergeBe16(buffer, 1);
    if (encoder) {
        buffer->Append(block, size);
        std::free(block);
    } else {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = image.GetPixel(x, y);
                row[size_t(x) * 3] = uint8_t(p);
                row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
                row[size_t(x) * 3 + 2] = uint8_t(p >> 16);
            }
            buffer->Append(row.data(), rowBytes);
        }
    }
    if (dataSize & 1) buffer->AppendByte(0);
}

int64_t PsdWriterRowsBytes(const CMangaEngine& document) {
    const TPsdRowSizes sizes = RowSizes(document);
    return CPsdRowPacker::HeldBytes(sizes.rowBytes, sizes.scratchWords);
}

void SetPsdLayerSectionMostForTesting(int64_t bytes) { gLayerSectionMost = bytes > 0 ? bytes : int64_t(UINT32_MAX) + 4; }

bool SavePsdFile(const std::string& path, CMangaEngine* document, const TPsdSaveOptions& options,
                 const CImage32* thumbnail, TPsdThumbnailEncoder encoder, TProgressCallback progress,
                 EPsdError* error) {
    EPsdError ignored;
    EPsdError& result = error ? *error : ignored;
    result = EPsdError::kNone;
    const int32_t w = document->width, h = document->height;
    if (w > kPsdMaxSide || h > kPsdMaxSide) {
        result = EPsdError::kTooLarge;
        return false;
    }
    CFileSeek file;
    if (!file.OpenWrite(path)) {
        result = EPsdError::kCannotCreate;
        return false;
    }
    const bool flat = IsFlatDocument(*document);
    CMangaLayer* only = flat ? document->GetLayerAt(0) : nullptr;
    uint16_t channels = 4, depth = 8, mode = kPsdModeRgb;
    if (only && only->kind == CMangaLayer::kKind8) {
        channels = 1;
        mode = kPsdModeGrey;
    } else if (only && only->kind == CMangaLayer::kKind1) {
        channels = 1;
        depth = 1;
        mode = kPsdModeBitmap;
    }
    uint8_t header[kPsdHeaderSize] = {'8', 'B', 'P', 'S'};
    StoreBe16(header + 4, 1);
    StoreBe16(header + 12, channels);
    StoreBe32(header + 14, uint32_t(h));
    StoreBe32(header + 18, uint32_t(w));
    StoreBe16(header + 22, depth);
    StoreBe16(header + 24, mode);
    file.Write(header, kPsdHeaderSize);
    WriteBe32(&file, 0);  // no colour mode data

    CStringMerge resources;
    AppendResolutionResource(&resources, document->GetDpi());
    AppendTargetLayerResource(&resources, document->GetLayerCount() > 0 ? document->GetActiveLayerIndex() : -1);
    if (thumbnail) AppendThumbnailResource(&resources, *thumbnail, encoder);
    WriteBe32(&file, uint32_t(resources.GetSize()));
    if (resources.GetSize() > 0) file.Write(resources.GetData(), resources.GetSize());

    const bool packBits = options.packBits != 0;
    const TPsdRowSizes sizes = RowSizes(*document);
    CPsdRowPacker packer(sizes.rowBytes, sizes.scratchWords);
    if (flat) {
        WriteBe32(&file, 0);
        WriteFlatMerged(&file, packer, only, w, h, packBits, progress);
    } else {
        if (!WriteLayerSection(&file, packer, document, options, progress)) {
            document->ReleaseCaches();
            file.Discard();
            result = EPsdError::kLayersTooLarge;
            return false;
        }
        WriteLayeredMerged(&file, packer, document, packBits, progress);
    }
    document->ReleaseCaches();
    file.Close();
    if (file.HasWriteError()) {
        result = EPsdError::kWriteFailed;
        return false;
    }
    return true;
}

}  // namespace tavu
