/*
 * Moves pictures between BMP files and tiled planes or a flat 32-bit image. The tiled readers
 * check the headers, then share one path: a row loop decodes a band of file rows at a time, and a
 * per-depth lambda turns each stored row into plane units. Ink planes go through that loop twice,
 * first to count tiles and then to fill the grid, so the memory check comes between the two
 * passes. Writers open the output and its headers first, convert rows through a similar lambda,
 * and finish the file last. Failures are noted where they occur and travel up as false.
 */
#include "formats/images/bmp_tiles.h"

#include <algorithm>
#include <vector>

#include "formats/images/grid_rows.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/picture_save_file.h"
#include "formats/images/tile_census.h"
#include "image/bit_span.h"
#include "image/blend_pixel.h"
#include "image/bmp24_writer.h"
#include "image/file_seek.h"
#include "image/pixel_value.h"
#include "support/bmp_file.h"

namespace tavu {

namespace {

// Returns false so that a caller can note the reason and leave in a single return statement.
bool FailBmp(const std::string& why) {
    SetPictureFailure("BMP: " + why);
    return false;
}

// Rows read from the file at once: enough to read it in large pieces, few enough to stay in the
// processor's caches.
constexpr int64_t kBandBytes = int64_t(256) << 10;

// The file's headers, checked to be of the depth and uncompressed; *dpi as the readers give it.
bool OpenHeaders(CBmpFile* file, const std::string& path, int32_t bits, int32_t* dpi) {
    *dpi = 96;
    // On any failure in here *dpi stays at 96, since the file's own value is stored only after the
    // depth check.
    if (!file->LoadHeaders(path)) return FailBmp(file->Failure());
    const CDIB& dib = file->Dib();
    // The row lambdas index the stored bytes by depth, and the band reader steps by a fixed
    // stride, so another depth or compressed rows must stop here.
    if (dib.bitCount != bits || dib.Header().compression != platform::kDibRgb)
        return FailBmp("the file is not of the expected depth");
    *dpi = file->Dpi();
    return true;
}

// Tells the user at once, with the picture's size, and also notes a reason for the caller.
bool NoRoom(int32_t w, int32_t h) {
    ShowNotEnoughMemory(w, h);
    return FailBmp("Not enough memory");
}

// The rows of the file a band at a time, from its first row on, each turned by convert(stored,
// out) into a row of `units` Units (zeros past what convert writes) and given to take(y, row), y
// counted from the top. False when the file does not give them.
template <class Unit, class Convert, class Take>
bool ForEachRow(CBmpFile& file, size_t units, Convert convert, Take take) {
    const CDIB& dib = file.Dib();
    const int32_t h = dib.height;
    // A 24-bit row of 1000 pixels has a stride of 3000 bytes, giving bands of 262144 / 3000 = 87
    // rows. The lower bound keeps one row per band when a single row exceeds the band size.
    const int32_t band = int32_t(std::clamp<int64_t>(kBandBytes / dib.Stride(), 1, h));
    std::vector<uint8_t> stored(size_t(band) * size_t(dib.Stride()));
    // One buffer serves every row and is zeroed only here. A convert must therefore write the same
    // units each time, or pixels of an earlier row would remain in the tail.
    std::vector<Unit> row(units, Unit(0));
    // Needed because the same open file may already have been read to its end by the counting
    // pass.
    if (!file.RestartRows()) return FailBmp("the file cannot be read");
    for (int32_t first = 0; first < h; first += band) {
        const int32_t n = std::min(band, h - first);
        if (!file.ReadRows(n, stored.data())) return FailBmp("the image data is cut short");
        for (int32_t k = 0; k < n; ++k) {
            const int32_t fileRow = first + k;
            convert(stored.data() + size_t(k) * size_t(dib.Stride()), row.data());
            // In a bottom-up file of 4 rows, file row 0 is y 3 and file row 3 is y 0.
            take(dib.IsTopDown() ? fileRow : h - 1 - fileRow, row.data());
        }
    }
    return true;
}

// The grid of the picture weighed and filled from the file's rows. A grid of ink (grey, bilevel)
// keeps no tile of white: its tiles are counted from the rows first.
template <class Grid, class Convert>
bool ReadRows(CBmpFile& file, Grid* plane, bool ink, TProgressCallback progress, const TTileRowDone& done,
              Convert convert) {
    using Unit = typename Grid::RowUnit;
    const CDIB& dib = file.Dib();
    // Whole tiles wide, as the grid's rows.
    const size_t units = (size_t(dib.width) + 127) / 128 * Grid::kTileRowBytes / sizeof(Unit);
    // The weighing uses the grid's own depth, not the file's: an 8-bit colour file is weighed as
    // the 32-bit plane it becomes.
    TPictureHold hold{dib.width, dib.height, Grid::kBitsPerPixel, true, 0};
    hold.decoderBytes = std::min<int64_t>(kBandBytes, dib.Stride() * dib.height);
    if (ink) {
        CTileCensus census(dib.width, dib.height, Grid::kTileRowBytes);
        // The census runs the same convert as the filling pass, so it counts exactly the values
        // that will be stored. A failed read has already noted its reason.
        if (!ForEachRow<Unit>(file, units, convert, [&](int32_t y, const Unit* row) { census.Row(y, row); }))
            return false;
        hold.kept = census.Counts();
        TellTilesCounted(done, *hold.kept);
    }
    // Asked before the plane is touched, so a refused picture leaves the caller's plane as it was.
    // A read that fails after the resize below leaves it partly filled.
    if (!AllowPictureHold(hold)) return false;
    if (!plane->Resize(dib.width, dib.height)) return NoRoom(dib.width, dib.height);
    int32_t stored = 0;
    return ForEachRow<Unit>(file, units, convert, [&](int32_t y, const Unit* row) {
        StoreGridRow(*plane, y, row);
        // Counts rows in file order rather than by y, so that progress rises for bottom-up files
        // too.
        ReportProgressRatio(progress, stored++, dib.height);
        // The last row a tile row gets in the file's order completes it.
        const int32_t tileRow = y >> Grid::kTileShift;
        // With a tile shift of 7 and 300 rows, tile row 2 covers y 256 to 299. Top-down files
        // finish it at 299, where the minimum cuts off the missing rows, and bottom-up files at
        // 256.
        const int32_t last = dib.IsTopDown() ? std::min(dib.height, (tileRow + 1) << Grid::kTileShift) - 1
                                             : tileRow << Grid::kTileShift;
        if (done && y == last) done(tileRow);
    });
}

}  // namespace

bool ReadBmpTiles24(CImageTile32* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                    const TTileRowDone& done) {
    CBmpFile file;
    if (!OpenHeaders(&file, path, 24, dpi)) return false;
    const CDIB& dib = file.Dib();
    return ReadRows(file, plane, false, progress, done,
                    [&dib](const uint8_t* stored, uint32_t* out) { dib.DecodeStoredRow32(stored, out); });
}

bool ReadBmpTiles8Colour(CImageTile32* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                         const TTileRowDone& done) {
    CBmpFile file;
    if (!OpenHeaders(&file, path, 8, dpi)) return false;
    const CDIB& dib = file.Dib();
    return ReadRows(file, plane, false, progress, done, [&dib](const uint8_t* stored, uint32_t* out) {
        // The palette's top byte is not alpha: entry 0x00FF0000 becomes 0xFFFF0000.
        for (int32_t x = 0; x < dib.width; ++x) out[x] = 0xFF000000u | dib.palette[stored[x]];
    });
}

bool ReadBmpTiles8Grey(CImageTile8* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                       const TTileRowDone& done) {
    CBmpFile file;
    if (!OpenHeaders(&file, path, 8, dpi)) return false;
    const CDIB& dib = file.Dib();
    uint8_t ink[256];
    // Worked out once per palette entry instead of per pixel. White gives 0, the empty value that
    // lets the census leave out white tiles; a grey of 200 gives 55.
    for (int32_t i = 0; i < 256; ++i) ink[i] = uint8_t(255 - PixelAverage(dib.palette[i]));
    return ReadRows(file, plane, true, progress, done, [&dib, &ink](const uint8_t* stored, uint8_t* out) {
        for (int32_t x = 0; x < dib.width; ++x) out[x] = ink[stored[x]];
    });
}

bool ReadBmpTiles1(CImageTile1* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                   const TTileRowDone& done) {
    CBmpFile file;
    if (!OpenHeaders(&file, path, 1, dpi)) return false;
    const CDIB& dib = file.Dib();
    // When index 0 is the darker entry its pixels are stored as 0 bits, so the row is inverted to
    // make ink 1.
    const bool invert = PixelLuminance(dib.palette[0]) < PixelLuminance(dib.palette[1]);
    const int32_t bytes = (dib.width + 7) / 8;
    // Mask of the pixels used in the last byte, counted from the low bit because the bits are
    // reversed first. Width 33 gives 33 & 7 = 1 and a mask of 0x01; a multiple of 8 keeps the
    // whole byte.
    const uint8_t last = dib.width & 7 ? uint8_t((1u << (dib.width & 7)) - 1) : uint8_t(0xFF);
    return ReadRows(file, plane, true, progress, done, [=](const uint8_t* stored, uint8_t* out) {
        for (int32_t k = 0; k < bytes; ++k) {
            uint8_t b = stored[k];
            ReverseBitOrder(b);
            out[k] = invert ? uint8_t(~b) : b;
        }
        // Inverting turns zero padding bits into ones, which would otherwise be stored and counted
        // as ink beyond the right edge.
        out[bytes - 1] &= last;
    });
}

bool LoadBmpFile(CImage32& image, const std::string& path) {
    CBmpFile file;
    if (!file.LoadHeaders(path)) return FailBmp(file.Failure());
    const CDIB& headers = file.Dib();
    // A run-length stream is read whole, beside the picture.
    const bool whole = headers.IsRunLength();
    TPictureHold hold{headers.width, headers.height, 32, false, 0};
    // The run-length branch weighs the file's full size, as its stream is held while the picture
    // is decoded.
    hold.decoderBytes = whole ? file.FileSize() : std::min<int64_t>(kBandBytes, headers.Stride() * headers.height);
    if (!AllowPictureHold(hold)) return false;
    if (!image.Resize(headers.width, headers.height)) return NoRoom(headers.width, headers.height);
    if (whole) {
        if (!file.Load(path)) return FailBmp(file.Failure());
        const CDIB& dib = file.Dib();
        // Load parses the file anew, while the image was sized from the first parse. The sizes
        // must still agree before the pixels are written into it.
        if (dib.width != image.width || dib.height != image.height) return FailBmp("the file cannot be read");
        dib.ToImage32(image);
    } else {
        const CDIB& dib = file.Dib();
        // The target is a flat image, so rows are exactly the width, without rounding up to whole
        // tiles.
        const bool read = ForEachRow<uint32_t>(
            file, size_t(dib.width), [&dib](const uint8_t* stored, uint32_t* out) { dib.DecodeStoredRow32(stored, out); },
            [&image](int32_t y, const uint32_t* row) { std::copy(row, row + image.width, image.GetPixelPtr(0, y)); });
        if (!read) return false;
    }
    // Makes the result opaque for every kind of file: a 32-bit pixel stored as 1, 2, 3, 4 ends as
    // 0xFF030201.
    image.PixelOp(1, 0xFF000000u);
    return true;
}

namespace {

bool BeginBmp(CFileSeek& file, const std::string& path, int32_t w, int32_t h, int32_t bits, int32_t dpi) {
    if (!BeginPictureFile(file, path)) return false;
    if (!WriteBmpHeaders(file, w, h, bits, dpi)) {
        // The output is already begun at this point, so it is dropped before the failure is
        // reported.
        file.Discard();
        return FailBmp("the picture is too large for the format");
    }
    return true;
}

}  // namespace

bool SaveBmpTiles24(const CImageTile32& plane, const std::string& path, int32_t dpi, TProgressCallback progress) {
    const int32_t w = int32_t(plane.width), h = int32_t(plane.height);
    CFileSeek file;
    if (!BeginBmp(file, path, w, h, 24, dpi)) return false;
    // The row size includes BMP's padding to 4 bytes, so a width of 1 takes 4 bytes of which the
    // lambda fills 3.
    WriteGridRows(file, plane, true, size_t(BmpRowBytes(w, 24)), [w](const uint32_t* row, uint8_t* out) {
        for (int32_t x = 0; x < w; ++x, out += 3) {
            uint32_t c = 0xFFFFFFFFu;
            // Each pixel is laid over white because 24 bits have no room for alpha; a fully
            // transparent one stays white. The bytes then go out blue, green, red.
            BlendPixelAlpha(c, row[x], 255);
            out[0] = uint8_t(c);
            out[1] = uint8_t(c >> 8);
            out[2] = uint8_t(c >> 16);
        }
    }, progress);
    return EndPictureFile(file);
}

bool SaveBmpTiles8(const CImageTile8& plane, const std::string& path, int32_t dpi, TProgressCallback progress) {
    const int32_t w = int32_t(plane.width), h = int32_t(plane.height);
    CFileSeek file;
    if (!BeginBmp(file, path, w, h, 8, dpi)) return false;
    WriteGridRows(file, plane, true, size_t(BmpRowBytes(w, 8)), [w](const uint8_t* row, uint8_t* out) {
        // Undoes the grey reader's table: ink 77 is written as index 178, which reads back as 255
        // - 178 = 77.
        for (int32_t x = 0; x < w; ++x) out[x] = uint8_t(255 - row[x]);
    }, progress);
    return EndPictureFile(file);
}

bool SaveBmpTiles1(const CImageTile1& plane, const std::string& path, int32_t dpi, TProgressCallback progress) {
    const int32_t w = int32_t(plane.width), h = int32_t(plane.height);
    CFileSeek file;
    if (!BeginBmp(file, path, w, h, 1, dpi)) return false;
    const int32_t bytes = (w + 7) / 8;
    // Ink (1 in the plane) becomes index 0, black.
    WriteGridRows(file, plane, true, size_t(BmpRowBytes(w, 1)), [bytes](const uint8_t* row, uint8_t* out) {
        // Works on whole bytes, reversing because BMP keeps the leftmost pixel in the high bit. A
        // byte 0x01, ink in its first pixel, becomes 0x80 and then 0x7F. Clear bits past the width
        // come out as 1, the index of white.
        for (int32_t k = 0; k < bytes; ++k) {
            uint8_t b = row[k];
            ReverseBitOrder(b);
            out[k] = uint8_t(~b);
        }
    }, progress);
    return EndPictureFile(file);
}

}  // namespace tavu
