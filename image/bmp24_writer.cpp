/*
 * Builds bitmap files in two steps: a header block prepared in memory and written at once, then
 * pixel rows from the bottom of the image to its top. The header function checks the sizes before
 * it computes a row length, and the 24-bit export relies on that check when it allocates its row
 * buffer. The export reuses this one buffer for the rows, and on a refused header or a cancelled
 * run it discards the open file instead of closing it.
 */
#include "image/bmp24_writer.h"

#include <cstring>
#include <limits>
#include <vector>

#include "image/blend_pixel.h"
#include "image/dib_stride.h"
#include "image/file_seek.h"
#include "image/image32.h"
#include "image/units.h"

namespace tavu {

namespace {

// Storing byte by byte, lowest first, needs no alignment; fields such as the one at offset 18 are
// not on a 4-byte boundary.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Each pixel over opaque white (its alpha alone decides the cover), stored as blue, green, red.
template <bool kVector>
void FlattenRow(const uint32_t* src, int32_t w, uint8_t* out) {
    for (int32_t x = 0; x < w; ++x) {
        // The cover starts from white again for each pixel, so a fully transparent one comes out
        // as FFFFFF whatever its colour bits are.
        uint32_t c = 0xFFFFFFFFu;
        blends::Alpha<kVector>(c, src[x], 255);
        out[0] = uint8_t(c);
        out[1] = uint8_t(c >> 8);
        out[2] = uint8_t(c >> 16);
        out += 3;
    }
}

}  // namespace

// Five pixels of 24 bits are 120 bits, or 15 bytes, padded to 16. The product bits * w is 32-bit,
// so w has to be bounded first.
int32_t BmpRowBytes(int32_t w, int32_t bits) {
    int32_t bytes = 0, padBits = 0;
    CalcDibStride(bits * w, &bytes, &padBits);
    return bytes;
}

bool WriteBmpHeaders(CFileSeek& file, int32_t w, int32_t h, int32_t bits, int32_t dpi) {
    // Dividing by 24, the largest depth, keeps bits * w within 32 bits for the row length below.
    if (w < 1 || h < 1 || w > std::numeric_limits<int32_t>::max() / 24) return false;
    const int64_t colours = bits == 8 ? 256 : bits == 1 ? 2 : 0;
    const int64_t headerBytes = 14 + 40 + 4 * colours;
    const int64_t pixelBytes = int64_t(BmpRowBytes(w, bits)) * h;
    if (headerBytes + pixelBytes > int64_t(std::numeric_limits<uint32_t>::max())) return false;
    // Zero-filled, so fields that are not set below, like those at offsets 6 and 30, are 0.
    std::vector<uint8_t> header(size_t(headerBytes), 0);
    uint8_t* p = header.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, uint32_t(headerBytes + pixelBytes));
    Put32(p + 10, uint32_t(headerBytes));
    Put32(p + 14, 40);
    Put32(p + 18, uint32_t(w));
    Put32(p + 22, uint32_t(h));  // positive: rows run bottom-up
    Put16(p + 26, 1);
    Put16(p + 28, uint32_t(bits));
    Put32(p + 34, bits == 1 ? 0 : uint32_t(pixelBytes));
    const uint32_t ppm = uint32_t(DpiToPpm(dpi));
    Put32(p + 38, ppm);
    Put32(p + 42, ppm);
    Put32(p + 46, uint32_t(colours));
    Put32(p + 50, uint32_t(colours));
    for (int64_t i = 0; i < colours; ++i) {
        // With 1 bit the two entries become 0 and 255; the fourth byte of an entry stays 0.
        const uint8_t v = bits == 8 ? uint8_t(i) : uint8_t(i * 255);
        p[54 + 4 * i] = p[55 + 4 * i] = p[56 + 4 * i] = v;
    }
    return file.Write(p, headerBytes);
}

bool SaveBmp24(const CImage32& image, const std::string& path, int32_t dpi, TProgressCallback progress) {
    const int32_t w = image.width, h = image.height;
    if (!image.pixels) return false;
    CFileSeek file;
    if (!file.OpenWrite(path)) return false;
    if (!WriteBmpHeaders(file, w, h, 24, dpi)) {
        file.Discard();
        return false;
    }
    const int32_t rowBytes = BmpRowBytes(w, 24);

    // One row at a time; the padding bytes at its end stay zero.
    std::vector<uint8_t> row(size_t(rowBytes), 0);
    const bool vector = UseVectorBlends();
    for (int32_t r = 0; r < h; ++r) {
        // File row 0 is the image's bottom row, h - 1.
        const uint32_t* src = image.GetPixelPtr(0, h - 1 - r);
        if (vector) {
            FlattenRow<true>(src, w, row.data());
        } else {
            FlattenRow<false>(src, w, row.data());
        }
        file.Write(row.data(), rowBytes);
        if (!ReportProgressRatio(progress, r, h)) {
            file.Discard();
            return false;
        }
    }
    // Row writes are not checked one by one; the error state read after closing decides the
    // answer.
    file.Close();
    return !file.HasWriteError();
}

}  // namespace tavu
