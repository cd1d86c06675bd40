#include "formats/images/png_file.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "formats/images/grid_rows.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/picture_save_file.h"
#include "formats/images/png_encode.h"
#include "formats/images/tile_census.h"
#include "image/file_seek.h"
#include "image/picture_limits.h"
#include "image/picture_rows.h"
#include "platform/fs_file.h"
#include "platform/memory_advice.h"
#include "platform/fs_save_file.h"

namespace tavu {

namespace {

// Deflate gives at most 1032 bytes for one; a header claiming more rows than its data could hold
// is refused before the rows are allocated.
constexpr int64_t kMaxInflateRatio = 1032;
// The longest chunk of a stream whose length cannot be told, and the ancillary chunks kept at most.
constexpr int64_t kChunkBytesOfUnknownStream = int64_t(8) << 20;
constexpr png_uint_32 kMaxCachedChunks = 128;
// The writers' zlib level: that of libvips's and libpng's defaults.
constexpr int kPngLevel = 6;

bool FailPng(const std::string& why) {
    SetPictureFailure("PNG: " + why);
    return false;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    // The library reads the file itself and says only "Read Error" where the file ends too soon.
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    const bool ended = file && std::feof(file);
    SetPictureFailure(std::string("PNG: ") + (ended     ? "the image data is cut short"
                                              : message ? message
                                                        : "the file is damaged"));
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

int64_t StreamSize(std::FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end;
}

// Where a transfer puts the decoded rows: rowFor(y) gives the memory for row y, and store(y, row,
// pass) takes it once decoded. An interlaced file delivers each row once per pass (pass 0 to 6),
// holding only that pass's pixels, at their places in the row; otherwise pass is -1 and the row
// is whole. Rows are stored as they come, so nothing holds the whole picture but its target.
struct TRowTarget {
    std::function<png_bytep(int32_t y)> rowFor;
    std::function<void(int32_t y, png_bytep row, int pass)> store;
};

// Sets the transforms, checks the rows come out rowBytes long and decodes them. Kept free of
// objects with destructors, since libpng leaves it through longjmp.
bool DecodeRows(CPngDecoder& d, void (*configure)(CPngDecoder&), size_t rowBytes, const TRowTarget& target,
                TProgressCallback progress) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    configure(d);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != rowBytes) return FailPng("the rows have an unexpected layout");
    const int32_t h = int32_t(d.height);
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < h; ++y) {
            // Rows outside the pass are passed over, but libpng counts them.
            if (passes > 1 && !PNG_ROW_IN_INTERLACE_PASS(y, pass)) {
                png_read_row(d.png, nullptr, nullptr);
                continue;
            }
            png_bytep row = target.rowFor(y);
            png_read_row(d.png, row, nullptr);
            target.store(y, row, passes > 1 ? pass : -1);
            ReportProgressRatio(progress, int64_t(pass) * h + y, int64_t(passes) * h);
        }
    }
    d.rowsRead = true;
    return true;
}

// Copies the pixels an interlace pass brings from one row to another of bytes-wide pixels.
void CopyPassPixels(const uint8_t* from, uint8_t* to, size_t width, size_t bytes, int pass) {
    for (size_t x = PNG_PASS_START_COL(pass); x < width; x += PNG_PASS_COL_OFFSET(pass))
        std::memcpy(to + x * bytes, from + x * bytes, bytes);
}

// Every colour type as blue, green, red, alpha: the 0xAARRGGBB words of the program.
void ConfigureBgra(CPngDecoder& d) {
    if (d.colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
    if (d.colourType == PNG_COLOR_TYPE_GRAY || d.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(d.png);
}

// The rows as the file stores them (after the depth and packing set with the header).
void ConfigureAsStored(CPngDecoder&) {}

// What follows the rows (text chunks, the end marker). Kept free of objects with destructors, since
// libpng leaves it through longjmp.
void ReadTail(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)) == 0) png_read_end(png, info);
}

bool Usable(const CPngDecoder& d, const void* target) {
    if (d.png && d.info && target && !d.rowsRead) return true;
    SetPictureFailure("PNG: the file is not open");
    return false;
}

// The picture the transfer fills, weighed before any row is decoded.
bool Allowed(const CPngDecoder& d, int bitsPerPixel, bool tiles, const std::optional<TTileCounts>& kept = {}) {
    TPictureHold hold{int64_t(d.width), int64_t(d.height), bitsPerPixel, tiles, 0};
    hold.kept = kept;
    return AllowPictureHold(hold);
}

// The tiles a grid of the decoder's picture keeps, counted by a second decoder of its file whose rows
// are made as the transfer makes them: configure sets its transforms, rows come rowBytes long, and
// convert(row, out) turns each into a row of the grid (Unit, whole tiles wide). Nothing when the
// decoder read a stream, or its file cannot be read again as it was.
template <class Grid, class Convert>
std::optional<TTileCounts> CountTiles(const CPngDecoder& d, void (*configure)(CPngDecoder&), size_t rowBytes,
                                      Convert convert) {
    using Unit = typename Grid::RowUnit;
    if (d.Path().empty()) return std::nullopt;
    CPngDecoder counter;
    {
        // Its reasons are not the transfer's.
        CPictureFailureScope quiet;
        if (!counter.Open(d.Path()) || counter.width != d.width || counter.height != d.height ||
            counter.colourType != d.colourType || counter.interlaceType != d.interlaceType)
            return std::nullopt;
    }
    CTileCensus census(d.width, d.height, Grid::kTileRowBytes);
    std::vector<uint8_t> decoded(rowBytes);
    std::vector<Unit> row((size_t(d.width) + 127) / 128 * Grid::kTileRowBytes / sizeof(Unit), Unit(0));
    TRowTarget target;
    target.rowFor = [&](int32_t) { return decoded.data(); };
    target.store = [&](int32_t y, png_bytep src, int) {
        convert(src, row.data());
        census.Row(y, row.data());
    };
    CPictureFailureScope quiet;
    if (!DecodeRows(counter, configure, rowBytes, target, nullptr)) return std::nullopt;
    // The rest of the file is not read: this decoder's end is not the transfer's.
    counter.rowsRead = false;
    return census.Counts();
}

}  // namespace

CPngDecoder::~CPngDecoder() {
    if (png) {
        // The rest of the file after the rows; an error there changes nothing read, and the reason
        // libpng gives for it is not kept: the read succeeded.
        if (rowsRead) {
            std::string before = TakePictureFailure();
            ReadTail(png, info);
            SetPictureFailure(std::move(before));
        }
        png_destroy_read_struct(&png, &info, nullptr);
    }
    if (file) std::fclose(file);
}

bool CPngDecoder::Open(const std::string& path) {
    uint8_t signature[8];
    {
        CFileSeek probe;
        if (!probe.OpenRead(path)) return FailPng("the file cannot be read");
        if (!probe.Read(signature, 8) || png_sig_cmp(signature, 0, 8) != 0)
            return FailPng("the file is not a PNG file");
    }
    std::FILE* stream = platform::OpenFile(path, "rb");
    if (!stream) return FailPng("the file cannot be read");
    if (!file) platform::ReadInLargeBlocks(stream, &readBlock_);
    if (!OpenStream(stream)) return false;
    path_ = path;
    return true;
}

bool CPngDecoder::OpenStream(std::FILE* stream) {
    if (file || png || !stream) {
        if (stream && stream != file) std::fclose(stream);
        return FailPng("the file cannot be read");
    }
    file = stream;
    uint8_t signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return FailPng("the file is not a PNG file");
    std::rewind(file);
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png) info = png_create_info_struct(png);
    if (!png || !info) return FailPng("Not enough memory");
    if (setjmp(png_jmpbuf(png))) return false;
    // The library's own limits: the canvas's sides (the use's limit is checked with the header),
    // and no chunk longer than the file (libpng would otherwise allocate and clear whatever length a
    // chunk declares). The ancillary chunks the program does not use (all but the palette's
    // transparency) are passed over unread, whatever they declare.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    const int64_t fileBytes = StreamSize(file);
    png_set_chunk_malloc_max(png, png_alloc_size_t(fileBytes > 0 ? fileBytes : kChunkBytesOfUnknownStream));
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // The image data's own checksum is not computed: every chunk's CRC already guards its bytes, and
    // damaged or cut-short data still fail to inflate or to check.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_init_io(png, file);
    png_read_info(png, info);
    return ReadHeader();
}

bool CPngDecoder::ReadHeader() {
    int bitDepth = 0, compression = 0, filter = 0;
    png_uint_32 w = 0, h = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colourType, &interlaceType, &compression, &filter);
    width = w;
    height = h;
    if (!IsPictureSizeAllowed(w, h)) return FailPng(PictureSizeRefusal(w, h));
    const int64_t fileBytes = StreamSize(file);
    const int64_t rawBytes = int64_t(h) * ((int64_t(w) * bitDepth * png_get_channels(png, info) + 7) / 8);
    if (fileBytes >= 0 && rawBytes > fileBytes * kMaxInflateRatio)
        return FailPng("the image data is cut short");
    png_set_strip_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    depth = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_PALETTE ? 8
            : colourType == PNG_COLOR_TYPE_RGB                                       ? 24
                                                                                     : 32;
    return true;
}

bool ReadPngRows32(CPngDecoder& decoder, CImage32* image, TProgressCallback progress) {
    if (!Usable(decoder, image) || !Allowed(decoder, 32, false)) return false;
    if (!image->Resize(int32_t(decoder.width), int32_t(decoder.height))) return FailPng("Not enough memory");
    // The rows fill the whole picture at once: it is mapped in large pages where the system can.
    platform::AdviseLargeBlock(image->pixels, size_t(image->BlockBytes()));
    // Each pass of an interlaced file adds its pixels to the rows in place.
    TRowTarget target;
    target.rowFor = [image](int32_t y) { return reinterpret_cast<png_bytep>(image->GetPixelPtr(0, y)); };
    target.store = [](int32_t, png_bytep, int) {};
    return DecodeRows(decoder, ConfigureBgra, size_t(decoder.width) * 4, target, progress);
}

namespace {

// After a read that did not go through a row writer (an interlaced file's passes): every tile row
// is complete at once.
template <class Grid>
bool AllTileRowsDone(bool read, const Grid& plane, const TTileRowDone& done) {
    if (read && done)
        for (int32_t r = 0; r < plane.tilesDown; ++r) done(r);
    return read;
}

}  // namespace

bool ReadPngTiles32(CPngDecoder& decoder, CImageTile32* plane, TProgressCallback progress,
                    const TTileRowDone& done) {
    if (!Usable(decoder, plane)) return false;
    // Only a picture with alpha can hold pixels of 0.
    std::optional<TTileCounts> kept;
    if (decoder.colourType == PNG_COLOR_TYPE_RGB_ALPHA || decoder.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ||
        png_get_valid(decoder.png, decoder.info, PNG_INFO_tRNS)) {
        kept = CountTiles<CImageTile32>(decoder, ConfigureBgra, size_t(decoder.width) * 4,
                                        [w = decoder.width](const uint8_t* src, uint32_t* out) {
                                            std::memcpy(out, src, size_t(w) * 4);
                                        });
    }
    if (kept) TellTilesCounted(done, *kept);
    if (!Allowed(decoder, 32, true, kept)) return false;
    if (!plane->Resize(int32_t(decoder.width), int32_t(decoder.height))) return FailPng("Not enough memory");
    TRowTarget target;
    if (decoder.interlaceType == PNG_INTERLACE_NONE) {
        CTileRowWriter<CImageTile32> writer(plane, done);
        const bool rgba = decoder.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
        if ((rgba || decoder.colourType == PNG_COLOR_TYPE_RGB) && !png_get_valid(decoder.png, decoder.info, PNG_INFO_tRNS)) {
            // Red, green, blue (and alpha) as stored, turned into pixels straight into the tiles.
            std::vector<uint8_t> decoded(size_t(decoder.width) * (rgba ? 4 : 3));
            target.rowFor = [&](int32_t) { return decoded.data(); };
            target.store = [&](int32_t y, png_bytep src, int) {
                writer.Put(y, [&](int32_t x, int32_t n, uint32_t* out) {
                    if (rgba) RgbaToPixels(src + 4 * size_t(x), n, out);
                    else RgbToPixels(src + 3 * size_t(x), n, out);
                });
            };
            return DecodeRows(decoder, ConfigureAsStored, decoded.size(), target, progress);
        }
        // Each row is decoded in place in the writer's row and stored once.
        target.rowFor = [&](int32_t) { return reinterpret_cast<png_bytep>(writer.Row()); };
        target.store = [&](int32_t y, png_bytep, int) { writer.Store(y); };
        return DecodeRows(decoder, ConfigureBgra, size_t(decoder.width) * 4, target, progress);
    }
    // A pass of an interlaced file is decoded beside the row, and its pixels then added to what the
    // earlier passes stored.
    auto row = MakeGridRowBuffer(*plane);
    std::vector<uint32_t> pass(row.size());
    target.rowFor = [&](int32_t) { return reinterpret_cast<png_bytep>(pass.data()); };
    target.store = [&](int32_t y, png_bytep src, int passIndex) {
        CopyGridRow(*plane, y, row.data());
        CopyPassPixels(src, reinterpret_cast<uint8_t*>(row.data()), decoder.width, 4, passIndex);
        StoreGridRow(*plane, y, row.data());
    };
    return AllTileRowsDone(DecodeRows(decoder, ConfigureBgra, size_t(decoder.width) * 4, target, progress), *plane,
                           done);
}

bool ReadPngTiles8(CPngDecoder& decoder, CImageTile8* plane, TProgressCallback progress, const TTileRowDone& done) {
    if (!Usable(decoder, plane)) return false;
    if (decoder.depth != 8) return FailPng("the picture is not grey");
    // Palette entries past the file's palette are black.
    uint8_t ink[256];
    for (int i = 0; i < 256; ++i) ink[i] = decoder.colourType == PNG_COLOR_TYPE_GRAY ? uint8_t(255 - i) : 255;
    png_colorp palette = nullptr;
    int count = 0;
    if (decoder.colourType != PNG_COLOR_TYPE_GRAY && png_get_PLTE(decoder.png, decoder.info, &palette, &count)) {
        for (int i = 0; i < count && i < 256; ++i)
            ink[i] = uint8_t(255 - (palette[i].red + palette[i].green + palette[i].blue) / 3);
    }
    // White keeps no tile.
    const auto toInk = [&ink, w = decoder.width](const uint8_t* src, uint8_t* out) {
        for (uint32_t x = 0; x < w; ++x) out[x] = ink[src[x]];
    };
    const std::optional<TTileCounts> kept = CountTiles<CImageTile8>(decoder, ConfigureAsStored, decoder.width, toInk);
    if (kept) TellTilesCounted(done, *kept);
    if (!Allowed(decoder, 8, true, kept)) return false;
    if (!plane->Resize(int32_t(decoder.width), int32_t(decoder.height))) return FailPng("Not enough memory");
    const size_t w = decoder.width;
    std::vector<uint8_t> decoded(w);
    TRowTarget target;
    target.rowFor = [&](int32_t) { return decoded.data(); };
    if (decoder.interlaceType == PNG_INTERLACE_NONE) {
        CTileRowWriter<CImageTile8> writer(plane, done);
        target.store = [&](int32_t y, png_bytep src, int) {
            writer.Put(y, [&](int32_t x, int32_t n, uint8_t* out) {
                for (int32_t k = 0; k < n; ++k) out[k] = ink[src[x + k]];
            });
        };
        return DecodeRows(decoder, ConfigureAsStored, w, target, progress);
    }
    // A pass adds its pixels to what the earlier passes stored.
    auto row = MakeGridRowBuffer(*plane);
    target.store = [&](int32_t y, png_bytep src, int pass) {
        CopyGridRow(*plane, y, row.data());
        for (size_t x = PNG_PASS_START_COL(pass); x < w; x += PNG_PASS_COL_OFFSET(pass)) row[x] = ink[src[x]];
        StoreGridRow(*plane, y, row.data());
    };
    return AllTileRowsDone(DecodeRows(decoder, ConfigureAsStored, w, target, progress), *plane, done);
}

namespace {

bool WritePng(const std::string& path, const TPngPicture& picture, TProgressCallback progress) {
    if (picture.width < 1 || picture.height < 1) return FailPng("the picture is empty");
    platform::SaveFile file;
    if (!BeginPictureFile(file, path)) return false;
    std::FILE* stream = file.Stream();
    const bool encoded = EncodePngPicture(picture, kPngLevel, [stream](const uint8_t* data, int64_t n) {
        return std::fwrite(data, 1, size_t(n), stream) == size_t(n);
    }, progress);
    if (!encoded) {
        SetPictureFailureFromErrno("Cannot write the file");
        file.Discard();
        return false;
    }
    return EndPictureFile(file);
}

// The grid's rows in the colour type's layout, each read into the calling thread's scratch first.
template <class Grid, class Convert>
TPngPicture GridPicture(const Grid& plane, int colourType, Convert convert) {
    TPngPicture picture;
    picture.width = int32_t(plane.width);
    picture.height = int32_t(plane.height);
    picture.colourType = colourType;
    picture.scratchBytes = size_t(plane.RowBufferBytes()) + sizeof(uint32_t);
    picture.row = [&plane, convert](int32_t y, uint8_t* scratch, uint8_t* out) {
        auto* row = reinterpret_cast<typename Grid::RowUnit*>(scratch);
        CopyGridRow(plane, y, row);
        convert(row, out);
    };
    return picture;
}

// Red, green and blue of each pixel, and with four channels its alpha.
template <int kChannels>
TPngPicture ColourPicture(const CImageTile32& plane) {
    const uint32_t w = plane.width;
    return GridPicture(plane, kChannels == 4 ? 6 : 2, [w](const uint32_t* row, uint8_t* out) {
        for (uint32_t x = 0; x < w; ++x, out += kChannels) {
            const uint32_t p = row[x];
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
            if constexpr (kChannels == 4) out[3] = uint8_t(p >> 24);
        }
    });
}

}  // namespace

bool SavePngTiles32(const std::string& path, const CImageTile32& plane, TProgressCallback progress) {
    return WritePng(path, ColourPicture<4>(plane), progress);
}

bool SavePngTiles24(const std::string& path, const CImageTile32& plane, TProgressCallback progress) {
    return WritePng(path, ColourPicture<3>(plane), progress);
}

bool SavePngTiles8(const std::string& path, const CImageTile8& plane, TProgressCallback progress) {
    const uint32_t w = plane.width;
    return WritePng(path, GridPicture(plane, 0, [w](const uint8_t* row, uint8_t* out) {
        for (uint32_t x = 0; x < w; ++x) out[x] = uint8_t(255 - row[x]);
    }), progress);
}

bool SavePngTiles1(const std::string& path, const CImageTile1& plane, TProgressCallback progress) {
    const uint32_t w = plane.width;
    return WritePng(path, GridPicture(plane, 0, [w](const uint8_t* bits, uint8_t* out) {
        for (uint32_t x = 0; x < w; ++x) out[x] = (bits[x >> 3] >> (x & 7)) & 1 ? 0 : 255;
    }), progress);
}

int64_t PngWriterBytes(int64_t width) {
    // The widest layout (RGBA) read from a 32-bit grid.
    const int64_t gridRow = (std::max<int64_t>(width, 1) + CImageTile32::kTileMask) / CImageTile32::kTileSize *
                            int64_t(CImageTile32::kTileRowBytes);
    return PngEncoderBytes(width, 6, size_t(gridRow) + sizeof(uint32_t));
}

}  // namespace tavu
