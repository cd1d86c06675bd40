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

constexpr int64_t kHeaderBytes = 14 + 40;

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
        uint32_t c = 0xFFFFFFFFu;
        blends::Alpha<kVector>(c, src[x], 255);
        out[0] = uint8_t(c);
        out[1] = uint8_t(c >> 8);
        out[2] = uint8_t(c >> 16);
        out += 3;
    }
}

}  // namespace

bool SaveBmp24(const CImage32& image, const std::string& path, int32_t dpi, TProgressCallback progress) {
    const int32_t w = image.width, h = image.height;
    if (!image.pixels || w < 1 || h < 1 || w > std::numeric_limits<int32_t>::max() / 24) return false;
    int32_t rowBytes = 0, padBits = 0;
    CalcDibStride(24 * w, &rowBytes, &padBits);
    const int64_t pixelBytes = int64_t(rowBytes) * h;
    if (kHeaderBytes + pixelBytes > int64_t(std::numeric_limits<uint32_t>::max())) return false;

    CFileSeek file;
    if (!file.OpenWrite(path)) return false;
    file.Rewind();

    uint8_t header[kHeaderBytes] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, uint32_t(kHeaderBytes + pixelBytes));
    Put32(header + 10, uint32_t(kHeaderBytes));
    Put32(header + 14, 40);
    Put32(header + 18, uint32_t(w));
    Put32(header + 22, uint32_t(h));  // positive: rows run bottom-up
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    Put32(header + 34, uint32_t(pixelBytes));
    const uint32_t ppm = uint32_t(DpiToPpm(dpi));
    Put32(header + 38, ppm);
    Put32(header + 42, ppm);
    file.Write(header, kHeaderBytes);

    // One row at a time; the padding bytes at its end stay zero.
    std::vector<uint8_t> row(size_t(rowBytes), 0);
    const bool vector = UseVectorBlends();
    for (int32_t r = 0; r < h; ++r) {
        const uint32_t* src = image.GetPixelPtr(0, h - 1 - r);
        if (vector) {
            FlattenRow<true>(src, w, row.data());
        } else {
            FlattenRow<false>(src, w, row.data());
        }
        file.Write(row.data(), rowBytes);
        ReportProgressRatio(progress, r, h);
    }
    file.Close();
    return !file.HasWriteError();
}

}  // namespace tavu
