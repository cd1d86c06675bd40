// 1-bit and grey 8-bit BMP patterns read straight into ink planes. The file is untrusted: the
// header size, pixel offset, palette count and image size are checked against the file before any
// row is read, and top-down files (negative height) are read in their own order.
#include <cstring>

#include "brush/pattern_library.h"
#include "image/file_read.h"
#include "image/pixel_value.h"
#include "support/path_text.h"

namespace tavu {

namespace {

constexpr int64_t kMaxSide = 65536;

struct TBmp {
    const uint8_t* data = nullptr;
    int64_t size = 0;
    int32_t width = 0, height = 0;  // height > 0
    bool topDown = false;
    int32_t bits = 0;
    uint32_t compression = 0;
    int32_t dpi = 96;
    uint32_t palette[256] = {};
    int32_t colours = 0;
    int64_t pixelOffset = 0;
    int64_t rowBytes = 0;
};

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Reads and checks the headers and palette; false for anything that is not a sound uncompressed
// 1-, 8- or 24-bit file.
bool Parse(const CFileRead& file, TBmp* b) {
    b->data = file.GetData();
    b->size = file.GetSize();
    const uint8_t* d = b->data;
    if (b->size < 14 + 40 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t headerSize = U32(d + 14);
    if (headerSize < 40 || int64_t(14) + headerSize > b->size) return false;
    const int32_t w = int32_t(U32(d + 18)), h = int32_t(U32(d + 22));
    if (w <= 0 || h == 0 || h == INT32_MIN || w > kMaxSide || (h < 0 ? -int64_t(h) : h) > kMaxSide) return false;
    b->width = w;
    b->height = h < 0 ? -h : h;
    b->topDown = h < 0;
    b->bits = U16(d + 28);
    b->compression = U32(d + 30);
    const uint32_t ppm = U32(d + 38);
    b->dpi = ppm ? int32_t(ppm * 2.54 * 0.01 + 0.5) : 96;
    if (b->bits != 1 && b->bits != 8 && b->bits != 24) return false;
    if (b->bits <= 8) {
        const uint32_t used = U32(d + 46);
        const uint32_t max = 1u << b->bits;
        if (used > max) return false;
        b->colours = int32_t(used ? used : max);
        const int64_t at = 14 + int64_t(headerSize);
        if (at + int64_t(b->colours) * 4 > b->size) return false;
        for (int32_t i = 0; i < b->colours; ++i) {
            const uint8_t* e = d + at + i * 4;
            b->palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        }
    }
    b->rowBytes = (int64_t(w) * b->bits + 31) / 32 * 4;
    b->pixelOffset = U32(d + 10);
    if (b->pixelOffset < 14 + int64_t(headerSize) || b->pixelOffset + b->rowBytes * b->height > b->size) return false;
    return true;
}

const uint8_t* Row(const TBmp& b, int32_t y) {
    const int64_t fileRow = b.topDown ? y : b.height - 1 - y;
    return b.data + b.pixelOffset + fileRow * b.rowBytes;
}

uint8_t Reverse(uint8_t v) {
    v = uint8_t((v & 0xF0) >> 4 | (v & 0x0F) << 4);
    v = uint8_t((v & 0xCC) >> 2 | (v & 0x33) << 2);
    return uint8_t((v & 0xAA) >> 1 | (v & 0x55) << 1);
}

}  // namespace

bool ProbeBmpFile(const std::string& path, int32_t* bits, bool* compressed, bool* nonGrey) {
    CFileRead file;
    TBmp b;
    if (!file.Load(path) || !Parse(file, &b)) return false;
    *bits = b.bits;
    *compressed = b.compression != 0;
    *nonGrey = false;
    if (b.bits == 8)
        for (int32_t i = 0; i < b.colours; ++i) {
            const uint32_t c = b.palette[i];
            if (((c >> 16) & 255) != ((c >> 8) & 255) || ((c >> 8) & 255) != (c & 255)) *nonGrey = true;
        }
    return !*compressed;
}

bool LoadBmp1Bit(CImage1* plane, const std::string& path, int32_t* dpi) {
    CFileRead file;
    TBmp b;
    *dpi = 96;
    if (!file.Load(path) || !Parse(file, &b) || b.bits != 1 || b.compression != 0) return false;
    *dpi = b.dpi;
    // Ink is the darker palette colour (index 1 when both are equally bright).
    const uint32_t second = b.colours > 1 ? b.palette[1] : 0xFFFFFFFFu;
    const bool invert = PixelLuminance(b.palette[0]) < PixelLuminance(second);
    if (!plane->Resize(b.width, b.height)) return false;
    for (int32_t y = 0; y < b.height; ++y) {
        const uint8_t* row = Row(b, y);
        for (int32_t x = 0; x < b.width; x += 8) {
            uint8_t v = Reverse(row[x >> 3]);
            if (invert) v = uint8_t(~v);
            plane->SetByte(x, y, v);
        }
    }
    return true;
}

bool LoadBmp8BitGrey(CImage8* plane, const std::string& path, int32_t* dpi) {
    CFileRead file;
    TBmp b;
    *dpi = 96;
    if (!file.Load(path) || !Parse(file, &b) || b.bits != 8 || b.compression != 0) return false;
    *dpi = b.dpi;
    uint8_t ink[256];
    for (int32_t i = 0; i < 256; ++i) ink[i] = i < b.colours ? uint8_t(255 - PixelAverage(b.palette[i])) : 0;
    if (!plane->Resize(b.width, b.height)) return false;
    for (int32_t y = 0; y < b.height; ++y) {
        const uint8_t* row = Row(b, y);
        for (int32_t x = 0; x < b.width; ++x) plane->SetPixel(x, y, ink[row[x]]);
    }
    return true;
}

bool LoadBmpColour(CImage32* image, const std::string& path, int64_t maxPixels) {
    CFileRead file;
    TBmp b;
    if (!file.Load(path) || !Parse(file, &b) || b.compression != 0) return false;
    if (int64_t(b.width) * b.height > maxPixels) return false;
    if (!image->Resize(b.width, b.height)) return false;
    for (int32_t y = 0; y < b.height; ++y) {
        const uint8_t* row = Row(b, y);
        for (int32_t x = 0; x < b.width; ++x) {
            uint32_t c;
            if (b.bits == 24) {
                const uint8_t* p = row + x * 3;
                c = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                const int32_t i = b.bits == 8 ? row[x] : (row[x >> 3] >> (7 - (x & 7))) & 1;
                c = i < b.colours ? b.palette[i] : 0xFF000000u;
            }
            image->SetPixel(x, y, c);
        }
    }
    return true;
}

int32_t LoadPatternPlanes(const std::string& path, CImage1* plane1, CImage8* plane8) {
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    if (ext != ".bmp") return 32;
    int32_t bits = 0, dpi = 0;
    bool compressed = false, nonGrey = false;
    if (!ProbeBmpFile(path, &bits, &compressed, &nonGrey)) return 32;
    if (bits == 1 && LoadBmp1Bit(plane1, path, &dpi)) return 1;
    if (bits == 8 && !nonGrey && LoadBmp8BitGrey(plane8, path, &dpi)) return 8;
    return 32;
}

}  // namespace tavu
