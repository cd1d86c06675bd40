#include "support/dib.h"

#include <algorithm>

#include "image/bit_span.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/pixel_value.h"
#include "platform/little_endian.h"

namespace tavu {

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr int64_t kMaskBytes = 12;

bool ReadableDepth(int32_t bits) {
    return bits == 1 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

int32_t DibPaletteSize(const platform::DibInfoHeader& header) {
    int64_t n;
    if (header.size == kCoreHeaderSize) {
        n = header.bitCount < 31 ? int64_t(1) << header.bitCount : 0x7FFFFFFF;
    } else {
        n = header.clrUsed;
        if (n == 0) n = header.bitCount > 8 ? 0 : int64_t(1) << header.bitCount;
    }
    return n > 256 ? 0 : int32_t(n);
}

const uint8_t* FindDibBits(const uint8_t* block, size_t size, bool* is565) {
    platform::DibInfoHeader h;
    if (!platform::ReadDibInfoHeader(block, size, h)) return nullptr;
    int64_t offset = int64_t(h.size) + 4 * int64_t(DibPaletteSize(h));
    if (offset > int64_t(size)) return nullptr;
    if (h.compression == platform::kDibBitFields && (h.bitCount == 16 || h.bitCount == 32)) {
        if (offset + kMaskBytes > int64_t(size)) return nullptr;
        // The masks of 32-bit bitmaps are not applied: their pixels are read as blue, green, red, alpha.
        if (h.bitCount == 16) *is565 = platform::LoadLe32(block + offset + 4) == 0x07E0;
        offset += kMaskBytes;
    } else if (h.bitCount == 16) {
        *is565 = false;
    }
    return block + offset;
}

CMemoryImage::CMemoryImage() {
    for (uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101u;
}

CDIB::CDIB(const uint8_t* block, size_t size) {
    if (!platform::ReadDibInfoHeader(block, size, header_)) return;
    const platform::DibInfoHeader& h = header_;
    // Top-down rows, other header versions and compressed rows are not what the clipboard and the
    // scanner deliver; they are refused rather than misread.
    if (h.size != platform::kDibInfoHeaderSize || h.width <= 0 || h.height <= 0) return;
    if (!ReadableDepth(h.bitCount)) return;
    const bool masks = h.compression == platform::kDibBitFields && (h.bitCount == 16 || h.bitCount == 32);
    if (h.compression != platform::kDibRgb && !masks) return;

    bool shape565 = is565;
    const uint8_t* rows = FindDibBits(block, size, &shape565);
    if (!rows) return;
    stride_ = platform::DibRowStride(h.width, h.bitCount);
    const int64_t available = int64_t(size) - (rows - block);
    if (stride_ <= 0 || stride_ > available / h.height) return;

    width = h.width;
    height = h.height;
    bitCount = h.bitCount;
    is565 = shape565;
    paletteCount = DibPaletteSize(h);
    for (int32_t i = 0; i < paletteCount; ++i)
        palette[i] = platform::LoadLe32(block + h.size + 4 * size_t(i));
    bits = rows;
    valid_ = true;
}

void CDIB::ToImage1(CImage1& image) const {
    if (!valid_ || bitCount != 1 || !image.pixels) return;
    // The ink is the darker palette entry; a palette that does not say (fewer than two entries or two
    // equal ones) keeps the usual reading, 0 bits as ink.
    const bool oneIsInk = paletteCount >= 2 && PixelLuminance(palette[1]) < PixelLuminance(palette[0]);
    const int32_t h = std::min(image.height, height);
    const int64_t bytes = std::min<int64_t>((int64_t(std::min(image.width, width)) + 7) / 8, stride_);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = Row(y);
        for (int64_t i = 0; i < bytes; ++i) {
            uint8_t b = row[i];
            ReverseBitOrder(b);
            image.SetByte(int32_t(i * 8), y, oneIsInk ? b : uint8_t(~b));
        }
    }
}

void CDIB::ToImage8(CImage8& image) const {
    if (!valid_ || bitCount != 8 || !image.pixels) return;
    const int32_t h = std::min(image.height, height), w = std::min(image.width, width);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = Row(y);
        for (int32_t x = 0; x < w; ++x)
            image.SetPixel(x, y, uint8_t(255 - PixelLuminance(0xFF000000u | palette[row[x]])));
    }
}

void CDIB::ToImage32(CImage32& image) const {
    if (!valid_ || (bitCount != 16 && bitCount != 24 && bitCount != 32) || !image.pixels) return;
    const int32_t h = std::min(image.height, height), w = std::min(image.width, width);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = Row(y);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t c;
            if (bitCount == 16) {
                const uint32_t v = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
                const uint32_t b = (v & 0x1F) << 3;
                const uint32_t g = is565 ? ((v >> 5) & 0x3F) << 2 : ((v >> 5) & 0x1F) << 3;
                const uint32_t r = is565 ? ((v >> 11) & 0x1F) << 3 : ((v >> 10) & 0x1F) << 3;
                c = 0xFF000000u | (r << 16) | (g << 8) | b;
            } else if (bitCount == 24) {
                const uint8_t* p = row + 3 * int64_t(x);
                c = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            } else {
                c = platform::LoadLe32(row + 4 * int64_t(x));
            }
            image.SetPixelFast(x, y, c);
        }
    }
}

}  // namespace tavu
