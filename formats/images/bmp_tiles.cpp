#include "formats/images/bmp_tiles.h"

#include <vector>

#include "formats/images/grid_rows.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/picture_save_file.h"
#include "image/bit_span.h"
#include "image/blend_pixel.h"
#include "image/bmp24_writer.h"
#include "image/file_seek.h"
#include "image/pixel_value.h"
#include "support/bmp_file.h"

namespace tavu {

namespace {

bool Fail(const std::string& why) {
    SetPictureFailure("BMP: " + why);
    return false;
}

// The file, checked to be of the depth and uncompressed, and the grid of gridBits a pixel it fills
// weighed; *dpi as the readers give it.
bool Open(CBmpFile* file, const std::string& path, int32_t bits, int gridBits, int32_t* dpi) {
    *dpi = 96;
    if (!file->Load(path)) return Fail(file->Failure());
    const CDIB& dib = file->Dib();
    if (dib.bitCount != bits || dib.Header().compression != platform::kDibRgb)
        return Fail("the file is not of the expected depth");
    if (!AllowPictureHold({dib.width, dib.height, gridBits, true, 0})) return false;
    *dpi = file->Dpi();
    return true;
}

bool NoRoom(int32_t w, int32_t h) {
    ShowNotEnoughMemory(w, h);
    return Fail("Not enough memory");
}

// Palette-mapped rows into a grid of the plane's depth.
template <class Grid, class Map>
bool ReadIndexed(Grid* plane, const CDIB& dib, TProgressCallback progress, Map map) {
    if (!plane->Resize(dib.width, dib.height)) return NoRoom(dib.width, dib.height);
    auto row = MakeGridRowBuffer(*plane);
    std::vector<uint8_t> indices(static_cast<size_t>(dib.width));
    for (int32_t y = 0; y < dib.height; ++y) {
        dib.DecodeRowIndices(y, indices.data());
        for (int32_t x = 0; x < dib.width; ++x) row[size_t(x)] = map(indices[size_t(x)]);
        StoreGridRow(*plane, y, row.data());
        ReportProgressRatio(progress, y, dib.height);
    }
    return true;
}

}  // namespace

bool ReadBmpTiles24(CImageTile32* plane, const std::string& path, int32_t* dpi, TProgressCallback progress) {
    CBmpFile file;
    if (!Open(&file, path, 24, 32, dpi)) return false;
    const CDIB& dib = file.Dib();
    if (!plane->Resize(dib.width, dib.height)) return NoRoom(dib.width, dib.height);
    auto row = MakeGridRowBuffer(*plane);
    for (int32_t y = 0; y < dib.height; ++y) {
        dib.DecodeRow32(y, row.data());
        StoreGridRow(*plane, y, row.data());
        ReportProgressRatio(progress, y, dib.height);
    }
    return true;
}

bool ReadBmpTiles8Colour(CImageTile32* plane, const std::string& path, int32_t* dpi, TProgressCallback progress) {
    CBmpFile file;
    if (!Open(&file, path, 8, 32, dpi)) return false;
    const CDIB& dib = file.Dib();
    return ReadIndexed(plane, dib, progress, [&dib](uint8_t i) { return 0xFF000000u | dib.palette[i]; });
}

bool ReadBmpTiles8Grey(CImageTile8* plane, const std::string& path, int32_t* dpi, TProgressCallback progress) {
    CBmpFile file;
    if (!Open(&file, path, 8, 8, dpi)) return false;
    const CDIB& dib = file.Dib();
    uint8_t ink[256];
    for (int32_t i = 0; i < 256; ++i) ink[i] = uint8_t(255 - PixelAverage(dib.palette[i]));
    return ReadIndexed(plane, dib, progress, [&ink](uint8_t i) { return ink[i]; });
}

bool ReadBmpTiles1(CImageTile1* plane, const std::string& path, int32_t* dpi, TProgressCallback progress) {
    CBmpFile file;
    if (!Open(&file, path, 1, 1, dpi)) return false;
    const CDIB& dib = file.Dib();
    if (!plane->Resize(dib.width, dib.height)) return NoRoom(dib.width, dib.height);
    const bool invert = PixelLuminance(dib.palette[0]) < PixelLuminance(dib.palette[1]);
    const int32_t bytes = (dib.width + 7) / 8;
    auto row = MakeGridRowBuffer(*plane);
    for (int32_t y = 0; y < dib.height; ++y) {
        const uint8_t* src = dib.PackedRow(y);
        for (int32_t k = 0; k < bytes; ++k) {
            uint8_t b = src[k];
            ReverseBitOrder(b);
            row[size_t(k)] = invert ? uint8_t(~b) : b;
        }
        if (dib.width & 7) row[size_t(bytes) - 1] &= uint8_t((1u << (dib.width & 7)) - 1);
        StoreGridRow(*plane, y, row.data());
        ReportProgressRatio(progress, y, dib.height);
    }
    return true;
}

bool LoadBmpFile(CImage32& image, const std::string& path) {
    CBmpFile file;
    if (!file.Load(path)) return Fail(file.Failure());
    const CDIB& dib = file.Dib();
    if (!AllowPictureHold({dib.width, dib.height, 32, false, 0})) return false;
    if (!image.Resize(dib.width, dib.height)) return NoRoom(dib.width, dib.height);
    dib.ToImage32(image);
    image.PixelOp(1, 0xFF000000u);
    return true;
}

namespace {

bool BeginBmp(CFileSeek& file, const std::string& path, int32_t w, int32_t h, int32_t bits, int32_t dpi) {
    if (!BeginPictureFile(file, path)) return false;
    if (!WriteBmpHeaders(file, w, h, bits, dpi)) {
        file.Discard();
        return Fail("the picture is too large for the format");
    }
    return true;
}

}  // namespace

bool SaveBmpTiles24(const CImageTile32& plane, const std::string& path, int32_t dpi, TProgressCallback progress) {
    const int32_t w = int32_t(plane.width), h = int32_t(plane.height);
    CFileSeek file;
    if (!BeginBmp(file, path, w, h, 24, dpi)) return false;
    WriteGridRows(file, plane, true, size_t(BmpRowBytes(w, 24)), [w](const uint32_t* row, uint8_t* out) {
        for (int32_t x = 0; x < w; ++x, out += 3) {
            uint32_t c = 0xFFFFFFFFu;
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
        for (int32_t k = 0; k < bytes; ++k) {
            uint8_t b = row[k];
            ReverseBitOrder(b);
            out[k] = uint8_t(~b);
        }
    }, progress);
    return EndPictureFile(file);
}

}  // namespace tavu
