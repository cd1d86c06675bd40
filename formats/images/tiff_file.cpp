#include "formats/images/tiff_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "formats/images/grid_rows.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/picture_save_file.h"
#include "formats/images/tile_census.h"
#include "image/bit_span.h"
#include "image/blend_pixel.h"
#include "image/file_ranges.h"
#include "image/file_seek.h"
#include "image/parallel_for.h"
#include "image/picture_limits.h"
#include "image/picture_rows.h"
#include "image/tile_row_writer.h"
#include "platform/little_endian.h"

namespace tavu {

namespace {

constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr uint16_t kRational = 5;

constexpr uint16_t kTagWidth = 256;
constexpr uint16_t kTagHeight = 257;
constexpr uint16_t kTagBitsPerSample = 258;
constexpr uint16_t kTagCompression = 259;
constexpr uint16_t kTagPhotometric = 262;
constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTagSamplesPerPixel = 277;
constexpr uint16_t kTagRowsPerStrip = 278;
constexpr uint16_t kTagStripByteCounts = 279;
constexpr uint16_t kTagXResolution = 282;
constexpr uint16_t kTagYResolution = 283;
constexpr uint16_t kTagPlanarConfiguration = 284;
constexpr uint16_t kTagResolutionUnit = 296;

constexpr uint16_t kWhiteIsZero = 0;
constexpr uint16_t kBlackIsZero = 1;
constexpr uint16_t kRgb = 2;

struct TEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0;
    size_t at = 0;  // where the value field lies in the file
};

// What the directory says about the picture, checked against the file.
struct TTiffLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    uint16_t photometric = 0;
    bool hasDpi = false;
    int32_t dpi = 0;
    int64_t rowBytes = 0;
    int64_t rowsPerStrip = 0;
    std::vector<uint32_t> strips;
};

// The bytes of a file read a range at a time (image/file_ranges.h), or of one wholly in memory
// (file null): Load makes a range of the data readable.
struct TTiffBytes {
    const uint8_t* data;
    size_t size;
    const CFileRanges* file = nullptr;

    bool Load(uint64_t at, uint64_t n) const { return !file || at >= size || file->Read(int64_t(at), int64_t(n)); }
};

class CTiffParser {
public:
    explicit CTiffParser(const TTiffBytes& bytes) : bytes_(bytes), d_(bytes.data), n_(bytes.size) {}

    bool Parse(TTiffLayout* t);

private:
    bool Fail(const std::string& why) {
        SetPictureFailure("TIFF: " + why);
        return false;
    }
    // The index-th value of an array entry of SHORT or LONG values, inline when they fit in four
    // bytes, else at the offset the entry gives; false when that lies outside the file.
    bool Value(const TEntry& e, uint32_t index, uint32_t* out) const;
    // The first `count` values of an array entry, for Value to read.
    bool LoadValues(const TEntry& e, uint64_t count) const {
        const uint64_t size = e.type == kShort ? 2 : e.type == kLong ? 4 : 0;
        return size * e.count <= 4 || bytes_.Load(e.value, size * count) || Unreadable();
    }
    static bool Unreadable() {
        SetPictureFailure("TIFF: the file cannot be read");
        return false;
    }

    const TTiffBytes& bytes_;
    const uint8_t* d_;
    size_t n_;
};

bool CTiffParser::Value(const TEntry& e, uint32_t index, uint32_t* out) const {
    const uint64_t size = e.type == kShort ? 2 : e.type == kLong ? 4 : 0;
    if (size == 0 || index >= e.count) return false;
    const uint64_t total = size * e.count;
    const uint64_t at = (total <= 4 ? e.at : e.value) + size * index;
    if (at + size > n_) return false;
    *out = size == 2 ? platform::LoadLe16(d_ + at) : platform::LoadLe32(d_ + at);
    return true;
}

const char* CompressionName(uint16_t c) {
    switch (c) {
        case 2: case 3: case 4: return "CCITT";
        case 5: return "LZW";
        case 6: case 7: return "JPEG";
        case 8: case 32946: return "Deflate";
        case 32773: return "PackBits";
        default: return nullptr;
    }
}

bool CTiffParser::Parse(TTiffLayout* t) {
    if (!d_ || n_ < 10) return Fail("the file is too short");
    if (!bytes_.Load(0, 10)) return Unreadable();
    if (d_[0] == 'M' && d_[1] == 'M') return Fail("big-endian files are not supported");
    if (d_[0] != 'I' || d_[1] != 'I' || platform::LoadLe16(d_ + 2) != 42) return Fail("the file is not a TIFF file");
    if (platform::LoadLe32(d_ + 4) != 8)
        return Fail("files whose image directory does not follow the header are not supported");
    const uint32_t entries = platform::LoadLe16(d_ + 8);
    if (!bytes_.Load(10, uint64_t(entries) * 12)) return Unreadable();
    uint32_t bitsPerSample = 1, samples = 1, compression = 1, planar = 1;
    uint32_t bitsCount = 1;
    bool samplesGiven = false;
    int64_t rowsPerStrip = -1;
    bool haveStrips = false;
    TEntry strips;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = 10 + size_t(i) * 12;
        if (at + 12 > n_) return Fail("the image directory is cut short");
        TEntry e;
        e.tag = platform::LoadLe16(d_ + at);
        e.type = platform::LoadLe16(d_ + at + 2);
        e.count = platform::LoadLe32(d_ + at + 4);
        e.value = platform::LoadLe32(d_ + at + 8);
        e.at = at + 8;
        if (e.tag == 0) break;
        const uint32_t low = e.value & 0xFFFF;
        switch (e.tag) {
            case kTagWidth: t->width = int32_t(e.value); break;
            case kTagHeight: t->height = int32_t(e.value); break;
            case kTagCompression: compression = low; break;
            case kTagPhotometric: t->photometric = uint16_t(low); break;
            case kTagSamplesPerPixel:
                samples = low;
                samplesGiven = true;
                break;
            case kTagPlanarConfiguration: planar = low; break;
            case kTagRowsPerStrip: rowsPerStrip = e.type == kShort ? low : e.value; break;
            case kTagBitsPerSample: {
                bitsCount = e.count;
                if (e.count == 1) {
                    bitsPerSample = low;
                } else if (e.count == 3) {
                    if (!LoadValues(e, 3)) return false;
                    uint32_t b[3];
                    for (uint32_t k = 0; k < 3; ++k)
                        if (!Value(e, k, &b[k])) return Fail("the bits per sample lie outside the file");
                    bitsPerSample = b[0] == 8 && b[1] == 8 && b[2] == 8 ? 8 : std::max({b[0], b[1], b[2]});
                }
                break;
            }
            case kTagXResolution:
            case kTagYResolution: {
                // The later of the two wins; a zero denominator or a result below 1 is ignored.
                if (uint64_t(e.value) + 8 > n_) return Fail("a resolution lies outside the file");
                if (!bytes_.Load(e.value, 8)) return Unreadable();
                const uint32_t num = platform::LoadLe32(d_ + e.value), den = platform::LoadLe32(d_ + e.value + 4);
                const uint32_t dpi = den != 0 ? num / den : 0;
                if (dpi > 0 && dpi <= uint32_t(INT32_MAX)) {
                    t->dpi = int32_t(dpi);
                    t->hasDpi = true;
                }
                break;
            }
            case kTagStripOffsets:
                strips = e;
                haveStrips = true;
                break;
            default:
                break;
        }
    }
    if (compression != 1) {
        const char* name = CompressionName(uint16_t(compression));
        return Fail(std::string(name ? name : "this") + " compression is not supported");
    }
    if (planar == 2) return Fail("colour planes stored apart are not supported");
    if (!haveStrips || strips.count == 0) return Fail("the file holds no image data");
    if (!IsPictureSizeAllowed(t->width, t->height)) return Fail(PictureSizeRefusal(t->width, t->height));

    if (bitsCount == 3 && bitsPerSample == 8 && (samples == 3 || !samplesGiven)) {
        t->depth = 24;
        if (t->photometric != kRgb) return Fail("colour spaces other than RGB are not supported");
    } else if (bitsCount == 1 && samples == 1 && (bitsPerSample == 1 || bitsPerSample == 8)) {
        t->depth = int32_t(bitsPerSample);
        if (t->photometric == 3) return Fail("palette pictures are not supported");
        if (t->photometric != kWhiteIsZero && t->photometric != kBlackIsZero)
            return Fail("this kind of grey picture is not supported");
    } else if (samples == 4 || bitsCount == 4) {
        return Fail("pictures with four samples per pixel (RGBA, CMYK) are not supported");
    } else {
        return Fail(std::to_string(bitsPerSample) + " bits per sample are not supported");
    }

    t->rowBytes = t->depth == 24 ? 3 * int64_t(t->width) : t->depth == 8 ? t->width : (int64_t(t->width) + 7) / 8;
    // One strip entry holds every row, whatever the rows per strip say; several strips split them.
    t->rowsPerStrip = strips.count == 1 || rowsPerStrip <= 0 ? t->height : std::min<int64_t>(rowsPerStrip, t->height);
    const int64_t needed = (t->height + t->rowsPerStrip - 1) / t->rowsPerStrip;
    if (strips.count < needed) return Fail("the image data is cut short");
    // Where each strip's bytes begin and end.
    std::vector<std::pair<int64_t, int64_t>> spans;
    if (strips.count > 1 && !LoadValues(strips, uint64_t(needed))) return false;
    for (int64_t s = 0; s < needed; ++s) {
        // A single offset is taken as it stands, whatever its field type says.
        uint32_t offset = strips.value;
        if (strips.count > 1 && !Value(strips, uint32_t(s), &offset))
            return Fail("the strip offsets lie outside the file");
        const int64_t rows = std::min<int64_t>(t->rowsPerStrip, t->height - s * t->rowsPerStrip);
        const int64_t end = int64_t(offset) + rows * t->rowBytes;
        if (end > int64_t(n_)) return Fail("the image data is cut short");
        t->strips.push_back(offset);
        spans.emplace_back(offset, end);
    }
    // Uncompressed rows take their bytes in the file: strips that share bytes would make a small
    // file hold a picture far larger than itself, so together they must be as long as the picture.
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) return Fail("strips of the image data overlap");
    return true;
}

// The file's bytes of row y.
const uint8_t* RowAt(const uint8_t* data, const TTiffLayout& t, int32_t y) {
    const int64_t strip = y / t.rowsPerStrip;
    return data + t.strips[size_t(strip)] + (y - strip * t.rowsPerStrip) * t.rowBytes;
}

// The rows a reader converts, a few at a time: in place in the bytes of a file in memory, or read
// into a small buffer of the caller's, where they are still in the caches when they are converted.
struct TRowSource {
    static constexpr int32_t kRowsAtOnce = 8;
    const TTiffBytes& bytes;
    const TTiffLayout& t;

    // Rows y0 to y1 - 1 (at most kRowsAtOnce) into rows; false when the file does not give them.
    bool Get(int32_t y0, int32_t y1, std::vector<uint8_t>* buffer, const uint8_t** rows) const {
        if (!bytes.file) {
            for (int32_t y = y0; y < y1; ++y) rows[y - y0] = RowAt(bytes.data, t, y);
            return true;
        }
        buffer->resize(size_t(kRowsAtOnce) * size_t(t.rowBytes));
        // The rows of each strip among them lie one after another.
        for (int32_t y = y0; y < y1;) {
            const int64_t strip = y / t.rowsPerStrip;
            const int32_t end = int32_t(std::min<int64_t>(y1, (strip + 1) * t.rowsPerStrip));
            uint8_t* out = buffer->data() + size_t(y - y0) * size_t(t.rowBytes);
            const int64_t at = RowAt(bytes.data, t, y) - bytes.data;
            if (!bytes.file->ReadTo(at, int64_t(end - y) * t.rowBytes, out)) return false;
            for (int32_t k = y; k < end; ++k) rows[k - y0] = out + size_t(k - y) * size_t(t.rowBytes);
            y = end;
        }
        return true;
    }
};

void ConvertRow8(const uint8_t* src, int32_t w, bool invert, uint8_t* out) {
    for (int32_t x = 0; x < w; ++x) out[x] = invert ? uint8_t(255 - src[x]) : src[x];
}

// TIFF's top-bit-first bytes into the planes' bit-0-first ones; bits past the width stay clear.
void ConvertRow1(const uint8_t* src, int32_t w, bool invert, uint8_t* out) {
    const int32_t bytes = (w + 7) / 8;
    for (int32_t k = 0; k < bytes; ++k) {
        uint8_t b = invert ? uint8_t(~src[k]) : src[k];
        ReverseBitOrder(b);
        out[k] = b;
    }
    if (w & 7) out[bytes - 1] &= uint8_t((1u << (w & 7)) - 1);
}


bool Unreadable() {
    SetPictureFailure("TIFF: the file cannot be read");
    return false;
}

bool MissingTarget() {
    SetPictureFailure("TIFF: the picture's depth cannot be read here");
    return false;
}

bool NoMemory() {
    SetPictureFailure("Not enough memory");
    return false;
}

// Rows of a tile grid from rows of the file: uncompressed rows can be read in any order, so bands of
// tile rows go to the worker threads, each band's rows read a few at a time and converted straight
// into its tiles through a row writer; a few bands for each thread at a time, progress shown in
// between. False when the file did not give every row.
template <class Grid, class Convert>
bool ReadBands(Grid* grid, const TTileRowDone& done, const TRowSource& source, Convert convert,
               TProgressCallback progress) {
    const int32_t bands = grid->tilesDown, h = int32_t(grid->height);
    const int32_t step = std::max(1, 4 * GetWorkerThreadCount());
    // The tiles the worker threads make, of the grid and of reduced levels made from it as its
    // bands are done, are made on this thread (image/image_tile.h).
    if (GetWorkerThreadCount() > 1) Grid::ReserveTiles(int64_t(grid->tileSlots) * 5 / 4 + grid->tilesAcross);
    std::atomic<bool> read{true};
    for (int32_t first = 0; first < bands && read; first += step) {
        ParallelFor(std::min(step, bands - first), [&](int32_t i) {
            const int32_t top = (first + i) << Grid::kTileShift, bottom = std::min(h, top + Grid::kTileSize);
            CTileRowWriter<Grid> writer(grid, done);
            std::vector<uint8_t> buffer;
            const uint8_t* rows[TRowSource::kRowsAtOnce];
            for (int32_t y0 = top; y0 < bottom && read; y0 += TRowSource::kRowsAtOnce) {
                const int32_t y1 = std::min(bottom, y0 + TRowSource::kRowsAtOnce);
                if (!source.Get(y0, y1, &buffer, rows)) {
                    read = false;
                    return;
                }
                for (int32_t y = y0; y < y1; ++y) {
                    const uint8_t* src = rows[y - y0];
                    writer.Put(y, [&](int32_t x, int32_t n, typename Grid::RowUnit* out) { convert(src, x, n, out); });
                }
            }
        });
        ReportProgressRatio(progress, std::min(first + step, bands), bands);
    }
    if (GetWorkerThreadCount() > 1) Grid::EndTileReserve();
    return read;
}

// The tiles a grid of the picture keeps, counted from its rows read once, a few at a time, and
// converted as the grid will take them.
template <class Grid, class Convert>
bool CountTiles(const TRowSource& source, Convert convert, TTileCounts* counts) {
    using Unit = typename Grid::RowUnit;
    const TTiffLayout& t = source.t;
    CTileCensus census(t.width, t.height, Grid::kTileRowBytes);
    std::vector<Unit> row((size_t(t.width) + 127) / 128 * Grid::kTileRowBytes / sizeof(Unit), Unit(0));
    std::vector<uint8_t> buffer;
    const uint8_t* rows[TRowSource::kRowsAtOnce];
    for (int32_t y0 = 0; y0 < t.height; y0 += TRowSource::kRowsAtOnce) {
        const int32_t y1 = std::min(t.height, y0 + TRowSource::kRowsAtOnce);
        if (!source.Get(y0, y1, &buffer, rows)) return false;
        for (int32_t y = y0; y < y1; ++y) {
            convert(rows[y - y0], 0, t.width, row.data());
            census.Row(y, row.data());
        }
    }
    *counts = census.Counts();
    return true;
}

// The tiled planes as targets.
struct TTileTargets {
    CImageTile32* plane32;
    CImageTile8* plane8;
    CImageTile1* plane1;
    const TTileRowDone& done;

    // Grey and bilevel grids keep no tile of white: theirs are counted from the rows first.
    template <class Convert8>
    bool Begin(int32_t d, int32_t w, int32_t h, const TRowSource& source, Convert8 convert8) {
        if ((d == 24 && !plane32) || (d == 8 && !plane8) || (d == 1 && !plane1)) return MissingTarget();
        TPictureHold hold{w, h, d == 24 ? 32 : d, true, 0};
        TTileCounts kept;
        if (d == 8 && !CountTiles<CImageTile8>(source, convert8, &kept)) return Unreadable();
        if (d == 1 && !CountTiles<CImageTile1>(source, convert8, &kept)) return Unreadable();
        if (d != 24) {
            hold.kept = kept;
            TellTilesCounted(done, kept);
        }
        if (!AllowPictureHold(hold)) return false;
        const bool sized = d == 24 ? plane32->Resize(w, h) : d == 8 ? plane8->Resize(w, h) : plane1->Resize(w, h);
        return sized || NoMemory();
    }
    template <class Convert32, class Convert8>
    bool Rows(int32_t depth, const TRowSource& source, Convert32 convert32, Convert8 convert8,
              TProgressCallback progress) {
        if (depth == 24) return ReadBands(plane32, done, source, convert32, progress);
        if (depth == 8) return ReadBands(plane8, done, source, convert8, progress);
        return ReadBands(plane1, done, source, convert8, progress);
    }
};

// The plain images as targets: rows are converted in place.
struct TImageTargets {
    CImage32* image32;
    CImage8* image8;
    CImage1* image1;

    template <class Convert8>
    bool Begin(int32_t d, int32_t w, int32_t h, const TRowSource&, Convert8) {
        if ((d == 24 && !image32) || (d == 8 && !image8) || (d == 1 && !image1)) return MissingTarget();
        // A caller that gives the 32-bit image beside the grey or bit one turns the picture into
        // 32-bit pixels (LoadImageFile), holding the picture of the file's depth beside them.
        const bool converted = d != 24 && image32;
        const int64_t read = d == 8 ? int64_t(w) * h : (int64_t(w) + 7) / 8 * h;
        if (!AllowPictureHold({w, h, converted || d == 24 ? 32 : d, false, converted ? read : 0})) return false;
        const bool sized = d == 24 ? image32->Resize(w, h) : d == 8 ? image8->Resize(w, h) : image1->Resize(w, h);
        return sized || NoMemory();
    }
    template <class Convert32, class Convert8>
    bool Rows(int32_t depth, const TRowSource& source, Convert32 convert32, Convert8 convert8,
              TProgressCallback progress) {
        const int32_t h = source.t.height;
        std::vector<uint8_t> buffer;
        const uint8_t* rows[TRowSource::kRowsAtOnce];
        for (int32_t y0 = 0; y0 < h; y0 += TRowSource::kRowsAtOnce) {
            const int32_t y1 = std::min(h, y0 + TRowSource::kRowsAtOnce);
            if (!source.Get(y0, y1, &buffer, rows)) return false;
            for (int32_t y = y0; y < y1; ++y) {
                if (depth == 24) convert32(rows[y - y0], 0, source.t.width, image32->GetPixelPtr(0, y));
                else convert8(rows[y - y0], 0, source.t.width, depth == 8 ? image8->GetPixelPtr(0, y) : image1->GetRow(y));
            }
            ReportProgressRatio(progress, y1, h);
        }
        return true;
    }
};

// The directory checked, the depth reported, the targets sized and every row converted into them.
template <class Targets>
bool ReadInto(const TTiffBytes& bytes, Targets& targets, int32_t* dpi, int32_t* depth, TProgressCallback progress) {
    TTiffLayout t;
    CTiffParser parser(bytes);
    if (!parser.Parse(&t)) return false;
    *depth = t.depth;
    const bool invert = t.photometric == kBlackIsZero;
    const TRowSource source{bytes, t};
    // Pixels x .. x + n - 1 of a row (x a multiple of 8) from the row's bytes.
    const auto convert8 = [&](const uint8_t* src, int32_t x, int32_t n, uint8_t* out) {
        if (t.depth == 8) ConvertRow8(src + x, n, invert, out);
        else ConvertRow1(src + x / 8, n, invert, out);
    };
    if (!targets.Begin(t.depth, t.width, t.height, source, convert8)) return false;
    const bool read = targets.Rows(
        t.depth, source,
        [&](const uint8_t* src, int32_t x, int32_t n, uint32_t* out) { RgbToPixels(src + 3 * size_t(x), n, out); },
        convert8, progress);
    if (!read) {
        SetPictureFailure("TIFF: the file cannot be read");
        return false;
    }
    if (t.hasDpi) *dpi = t.dpi;
    return true;
}

}  // namespace

bool ReadTiffData(const uint8_t* data, size_t size, CImageTile32* plane32, CImageTile8* plane8, CImageTile1* plane1,
                  int32_t* dpi, int32_t* depth, TProgressCallback progress, const TTileRowDone& done) {
    TTileTargets targets{plane32, plane8, plane1, done};
    return ReadInto(TTiffBytes{data, size}, targets, dpi, depth, progress);
}

bool ReadTiffImageData(const uint8_t* data, size_t size, CImage32* image32, CImage8* image8, CImage1* image1,
                       int32_t* dpi, int32_t* depth, TProgressCallback progress) {
    TImageTargets targets{image32, image8, image1};
    return ReadInto(TTiffBytes{data, size}, targets, dpi, depth, progress);
}

namespace {

// The file read a range at a time as the reader comes to it.
template <class Targets>
bool ReadFile(const std::string& path, Targets& targets, int32_t* dpi, int32_t* depth, TProgressCallback progress) {
    CFileRanges file;
    if (!file.Open(path)) {
        SetPictureFailure("TIFF: the file cannot be read");
        return false;
    }
    return ReadInto(TTiffBytes{file.GetData(), size_t(file.GetSize()), &file}, targets, dpi, depth, progress);
}

}  // namespace

bool ReadTiff(CImageTile32* plane32, CImageTile8* plane8, CImageTile1* plane1, int32_t* dpi, int32_t* depth,
              const std::string& path, TProgressCallback progress, const TTileRowDone& done) {
    TTileTargets targets{plane32, plane8, plane1, done};
    return ReadFile(path, targets, dpi, depth, progress);
}

bool ReadTiffImage(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* dpi, int32_t* depth,
                   const std::string& path, TProgressCallback progress) {
    TImageTargets targets{image32, image8, image1};
    return ReadFile(path, targets, dpi, depth, progress);
}

void WriteTiffEntry(CFileSeek& file, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    file.WriteValue(tag, 2);
    file.WriteValue(type, 2);
    file.WriteValue(int32_t(count), 4);
    file.WriteValue(int32_t(value), 4);
}

namespace {

// Header, directory and out-of-line values of a file of the depth; the rows follow at the returned
// offset.
uint32_t WriteTiffHeader(CFileSeek& file, int32_t w, int32_t h, int32_t depth, int32_t dpi) {
    const bool rgb = depth == 24;
    const uint32_t bitsAt = 146;
    const uint32_t xAt = rgb ? 152 : 146, yAt = xAt + 8, pixelsAt = yAt + 8;
    const uint32_t rowBytes = depth == 24 ? 3 * uint32_t(w) : depth == 8 ? uint32_t(w) : (uint32_t(w) + 7) / 8;
    const uint8_t header[8] = {'I', 'I', 42, 0, 8, 0, 0, 0};
    file.Write(header, 8);
    file.WriteValue(11, 2);
    WriteTiffEntry(file, kTagWidth, kLong, 1, uint32_t(w));
    WriteTiffEntry(file, kTagHeight, kLong, 1, uint32_t(h));
    WriteTiffEntry(file, kTagBitsPerSample, kShort, rgb ? 3 : 1, rgb ? bitsAt : uint32_t(depth));
    WriteTiffEntry(file, kTagCompression, kShort, 1, 1);
    WriteTiffEntry(file, kTagPhotometric, kShort, 1, rgb ? kRgb : kWhiteIsZero);
    WriteTiffEntry(file, kTagStripOffsets, kLong, 1, pixelsAt);
    WriteTiffEntry(file, kTagSamplesPerPixel, kShort, 1, rgb ? 3 : 1);
    WriteTiffEntry(file, kTagStripByteCounts, kLong, 1, rowBytes * uint32_t(h));
    WriteTiffEntry(file, kTagXResolution, kRational, 1, xAt);
    WriteTiffEntry(file, kTagYResolution, kRational, 1, yAt);
    WriteTiffEntry(file, kTagResolutionUnit, kShort, 1, 2);
    file.WriteValue(0, 4);
    if (rgb)
        for (int i = 0; i < 3; ++i) file.WriteValue(8, 2);
    for (int i = 0; i < 2; ++i) {
        file.WriteValue(dpi, 4);
        file.WriteValue(1, 4);
    }
    return pixelsAt;
}

// Opens the target's temporary file and writes everything up to the rows; false (with a reason)
// when the file cannot be made or the picture does not fit the format's 32-bit sizes.
bool BeginTiff(CFileSeek& file, const std::string& path, int32_t w, int32_t h, int32_t depth, int32_t dpi) {
    const int64_t rowBytes = depth == 24 ? 3 * int64_t(w) : depth == 8 ? w : (int64_t(w) + 7) / 8;
    if (w < 1 || h < 1 || rowBytes * h + 168 > int64_t(UINT32_MAX)) {
        SetPictureFailure("TIFF: the picture is too large for the format");
        return false;
    }
    if (!BeginPictureFile(file, path)) return false;
    WriteTiffHeader(file, w, h, depth, dpi);
    return true;
}

}  // namespace

bool SaveTiffTiles24(const CImageTile32& plane, int32_t dpi, const std::string& path, TProgressCallback progress) {
    const int32_t w = int32_t(plane.width), h = int32_t(plane.height);
    CFileSeek file;
    if (!BeginTiff(file, path, w, h, 24, dpi)) return false;
    WriteGridRows(file, plane, false, size_t(w) * 3, [w](const uint32_t* row, uint8_t* out) {
        for (int32_t x = 0; x < w; ++x, out += 3) {
            uint32_t c = 0xFFFFFFFFu;
            BlendPixelAlphaExact(c, row[x], 255);
            out[0] = uint8_t(c >> 16);
            out[1] = uint8_t(c >> 8);
            out[2] = uint8_t(c);
        }
    }, progress);
    return EndPictureFile(file);
}

bool SaveTiffTiles8(const CImageTile8& plane, int32_t dpi, const std::string& path, TProgressCallback progress) {
    const int32_t w = int32_t(plane.width), h = int32_t(plane.height);
    CFileSeek file;
    if (!BeginTiff(file, path, w, h, 8, dpi)) return false;
    WriteGridRows(file, plane, false, size_t(w), [w](const uint8_t* row, uint8_t* out) {
        std::memcpy(out, row, size_t(w));
    }, progress);
    return EndPictureFile(file);
}

bool SaveTiffTiles1(const CImageTile1& plane, int32_t dpi, const std::string& path, TProgressCallback progress) {
    const int32_t w = int32_t(plane.width), h = int32_t(plane.height);
    CFileSeek file;
    if (!BeginTiff(file, path, w, h, 1, dpi)) return false;
    const int32_t bytes = (w + 7) / 8;
    WriteGridRows(file, plane, false, size_t(bytes), [w, bytes](const uint8_t* row, uint8_t* out) {
        for (int32_t k = 0; k < bytes; ++k) {
            out[k] = row[k];
            ReverseBitOrder(out[k]);
        }
        // Bits past the width stay clear.
        if (w & 7) out[bytes - 1] &= uint8_t(0xFF00u >> (w & 7));
    }, progress);
    return EndPictureFile(file);
}

}  // namespace tavu
