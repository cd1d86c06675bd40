#include "support/dib.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "image/bit_span.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/picture_limits.h"
#include "image/pixel_value.h"
#include "platform/little_endian.h"

namespace tavu {

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kJpeg = 4;
constexpr uint32_t kPng = 5;
constexpr uint32_t kAlphaBitFields = 6;

// Run-length streams: the most pixels a byte of an honest stream can code, and the size of picture
// below which the stream may pass over as much as it likes.
constexpr int64_t kRunLengthPixelsPerByte = 128;
constexpr int64_t kSmallRunLengthPixels = int64_t(1) << 16;

bool KnownHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool ReadableDepth(int32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A mask must be one run of set bits (or empty).
bool IsContiguous(uint32_t mask) {
    if (mask == 0) return true;
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// The masked field scaled to 8 bits: narrower fields are shifted up (a 5-bit 31 gives 248), wider
// ones keep their top 8 bits.
uint32_t Field(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t v = (pixel & mask) >> shift;
    return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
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

CMemoryImage::CMemoryImage() {
    for (uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101u;
}

CDIB::CDIB(const uint8_t* block, size_t size) { Read(block, size, 0, -1); }

CDIB::CDIB(const uint8_t* block, size_t size, int64_t bitsOffset) { Read(block, size, bitsOffset, -1); }

CDIB::CDIB(const uint8_t* block, size_t size, int64_t bitsOffset, int64_t wholeSize) {
    Read(block, size, bitsOffset, std::max<int64_t>(wholeSize, int64_t(size)));
}

bool CDIB::Refuse(const std::string& why) {
    failure_ = why;
    return false;
}

void CDIB::RefuseRows(const std::string& why) {
    width = height = bitCount = 0;
    bits = nullptr;
    runLength_ = false;
    Refuse(why);
}

void CDIB::Read(const uint8_t* block, size_t size, int64_t bitsOffset, int64_t wholeSize) {
    // wholeSize < 0: the rows are in the block.
    const bool rowsInBlock = wholeSize < 0;
    const int64_t whole = rowsInBlock ? int64_t(size) : wholeSize;
    platform::DibInfoHeader& h = header_;
    if (!block || size < 4) {
        Refuse("the bitmap header is missing");
        return;
    }
    h.size = platform::LoadLe32(block);
    if (!KnownHeaderSize(h.size)) {
        Refuse("the bitmap header has an unknown size");
        return;
    }
    if (h.size > size) {
        Refuse("the bitmap header is cut short");
        return;
    }
    int64_t paletteEntryBytes = 4;
    if (h.size == kCoreHeaderSize) {
        h.width = platform::LoadLe16(block + 4);
        h.height = platform::LoadLe16(block + 6);
        h.planes = platform::LoadLe16(block + 8);
        h.bitCount = platform::LoadLe16(block + 10);
        h.compression = platform::kDibRgb;
        paletteEntryBytes = 3;
    } else {
        platform::ReadDibInfoHeader(block, size, h);
    }
    if (h.compression == kJpeg || h.compression == kPng) {
        Refuse("bitmaps holding a JPEG or PNG picture are not supported");
        return;
    }
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    const bool withMasks = h.compression == platform::kDibBitFields || h.compression == kAlphaBitFields;
    if (h.compression != platform::kDibRgb && !rle && !withMasks) {
        Refuse("the bitmap's compression is not supported");
        return;
    }
    if (!ReadableDepth(h.bitCount) || (h.compression == kRle8 && h.bitCount != 8) ||
        (h.compression == kRle4 && h.bitCount != 4) || (withMasks && h.bitCount != 16 && h.bitCount != 32)) {
        Refuse("the bitmap's bits per pixel are not supported");
        return;
    }
    // Run-length rows always run bottom-up.
    if (h.height < 0 && (rle || h.height == INT32_MIN)) {
        Refuse("the bitmap's height is invalid");
        return;
    }
    // The declared size against the use in force, before anything is read or decoded.
    const int64_t w = h.width, rows = h.height < 0 ? -int64_t(h.height) : h.height;
    if (!IsPictureSizeAllowed(w, rows)) {
        Refuse(PictureSizeRefusal(w, rows));
        return;
    }

    // Colour masks: in the header from 52 bytes on, else after a 40-byte header.
    int64_t offset = h.size;
    uint32_t m[4] = {0, 0, 0, 0};
    if (withMasks) {
        const int count = h.size >= 56 || h.compression == kAlphaBitFields ? 4 : 3;
        const int64_t at = h.size >= 52 ? 40 : offset;
        if (at + 4 * count > int64_t(size)) {
            Refuse("the bitmap's colour masks are cut short");
            return;
        }
        for (int i = 0; i < count; ++i) m[i] = platform::LoadLe32(block + at + 4 * i);
        if (h.size < 52) offset += 4 * count;
        if (count == 3 && h.bitCount == 32 && ((m[0] | m[1] | m[2]) & 0xFF000000u) == 0) m[3] = 0xFF000000u;
        for (uint32_t mask : m)
            if (!IsContiguous(mask)) {
                Refuse("the bitmap's colour masks are invalid");
                return;
            }
    } else if (h.bitCount == 16) {
        m[0] = 0x7C00;
        m[1] = 0x03E0;
        m[2] = 0x001F;
    } else if (h.bitCount >= 24) {
        m[0] = 0x00FF0000u;
        m[1] = 0x0000FF00u;
        m[2] = 0x000000FFu;
        if (h.bitCount == 32) m[3] = 0xFF000000u;
    }

    const int32_t colours = h.bitCount <= 8 ? DibPaletteSize(h) : 0;
    if (h.bitCount <= 8 && (colours == 0 || (h.size != kCoreHeaderSize && h.clrUsed > 256))) {
        Refuse("the bitmap's palette is invalid");
        return;
    }
    // Bitmaps above 8 bits may carry a palette for display; it is passed over.
    const int64_t paletteEntries = h.bitCount <= 8 ? colours : std::min<int64_t>(h.clrUsed, 256);
    if (h.bitCount > 8 && h.clrUsed > 256) {
        Refuse("the bitmap's palette is invalid");
        return;
    }
    const int64_t paletteAt = offset;
    offset += paletteEntries * paletteEntryBytes;
    if (offset > int64_t(size)) {
        Refuse("the bitmap's palette is cut short");
        return;
    }
    if (bitsOffset != 0) {
        if (bitsOffset < offset || bitsOffset > whole) {
            Refuse("the bitmap's pixel offset is invalid");
            return;
        }
        offset = bitsOffset;
    }
    const uint8_t* rowsStart = rowsInBlock ? block + offset : nullptr;
    const int64_t available = whole - offset;
    rowsOffset_ = offset;

    width = h.width;
    height = int32_t(rows);
    bitCount = h.bitCount;
    topDown_ = h.height < 0;
    for (int i = 0; i < 4; ++i) masks_[i] = m[i];
    is565 = h.bitCount != 16 || m[1] == 0x07E0;
    paletteCount = colours;
    for (int32_t i = 0; i < colours; ++i) {
        const uint8_t* e = block + paletteAt + paletteEntryBytes * i;
        palette[i] = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16;
    }
    // Indices past the palette read its first entry.
    for (int32_t i = colours; i < 256; ++i) palette[i] = colours > 0 ? palette[0] : 0;

    if (rle) {
        // A run of at most 255 pixels takes two bytes and every row ends in two more, so a stream
        // that codes every pixel holds a byte for at most 128 of them. Streams that pass over most
        // of a large picture (ending rows or the bitmap early, or jumping) are refused: a thousand
        // bytes would otherwise make a picture of gigabytes.
        bits = rowsStart;
        runLength_ = true;
        runLengthBytes_ = available;
        const int64_t pixels = w * rows;
        if (pixels > kSmallRunLengthPixels && pixels > available * kRunLengthPixelsPerByte) {
            RefuseRows("the bitmap's run-length data is too short for its size");
            return;
        }
        // A stream left in its file is checked once it is read whole.
        if (rowsInBlock && !WalkRunLength(nullptr)) {
            RefuseRows("the bitmap's run-length data is damaged");
            return;
        }
    } else {
        stride_ = platform::DibRowStride(width, bitCount);
        if (stride_ <= 0 || stride_ > available / height) {
            RefuseRows("the bitmap's rows are cut short");
            return;
        }
    }
    bits = rowsStart;
    valid_ = true;
}

// Walks the run-length stream as take's rows: each as it is complete, the bottom row first; pixels
// the stream passes over keep index 0, and so do the rows after an early end of the bitmap. Runs
// that reach past a row are clipped to it. False for a stream that ends before its last row. With
// no take the stream is only checked, in no memory of its own.
bool CDIB::WalkRunLength(const TIndexRowSink* take) const {
    const uint8_t* data = bits;
    const int64_t size = runLengthBytes_;
    const bool four = bitCount == 4;
    std::vector<uint8_t> row(take ? size_t(width) : 0, 0);
    int64_t x = 0, r = 0;  // r counts rows from the bottom
    // Hands over the rows below `to` and goes on at row `to`.
    auto finishRows = [&](int64_t to) {
        for (to = std::min<int64_t>(to, height); r < to; ++r) {
            if (!take) continue;
            (*take)(int32_t(height - 1 - r), row.data());
            std::fill(row.begin(), row.end(), uint8_t(0));
        }
    };
    // n pixels from x on, pixel k being index(k); those past the row are dropped.
    auto put = [&](int64_t n, auto index) {
        if (take)
            for (int64_t k = 0; k < n && x + k < width; ++k) row[size_t(x + k)] = index(k);
        x += n;
    };
    int64_t i = 0;
    while (i + 1 < size) {
        const uint8_t count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            put(count, [&](int64_t k) { return four ? uint8_t(k & 1 ? value & 15 : value >> 4) : value; });
            continue;
        }
        if (value == 0) {  // end of the row
            finishRows(r + 1);
            x = 0;
        } else if (value == 1) {  // end of the bitmap
            finishRows(height);
            return true;
        } else if (value == 2) {  // move right and up
            if (i + 1 >= size) break;
            x += data[i];
            finishRows(r + data[i + 1]);
            i += 2;
        } else {  // value literal pixels, padded to a 16-bit boundary
            const int64_t bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > size) break;
            const uint8_t* literal = data + i;
            put(value, [&](int64_t k) {
                const uint8_t b = literal[four ? k / 2 : k];
                return four ? uint8_t(k & 1 ? b & 15 : b >> 4) : b;
            });
            i += bytes + (bytes & 1);
        }
        if (r >= height) return true;
    }
    if (r < height - 1 || x != 0) return false;
    finishRows(height);
    return true;
}

void CDIB::ForEachRowIndices(const TIndexRowSink& take) const {
    if (!valid_ || !bits || bitCount > 8) return;
    if (IsRunLength()) {
        WalkRunLength(&take);
        return;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int32_t y = 0; y < height; ++y) {
        DecodeRowIndices(y, row.data());
        take(y, row.data());
    }
}

void CDIB::ForEachRow32(const TColourRowSink& take) const {
    if (!valid_ || !bits) return;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    if (IsRunLength()) {
        const TIndexRowSink coloured = [&](int32_t y, const uint8_t* indices) {
            for (int32_t x = 0; x < width; ++x) row[size_t(x)] = 0xFF000000u | palette[indices[x]];
            take(y, row.data());
        };
        WalkRunLength(&coloured);
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        DecodeRow32(y, row.data());
        take(y, row.data());
    }
}

const uint8_t* CDIB::Row(int32_t imageRow) const {
    const int64_t fileRow = topDown_ ? imageRow : height - 1 - int64_t(imageRow);
    return bits + fileRow * stride_;
}

const uint8_t* CDIB::PackedRow(int32_t y) const {
    if (!valid_ || !bits || bitCount != 1 || uint32_t(y) >= uint32_t(height)) return nullptr;
    return Row(y);
}

void CDIB::DecodeRowIndices(int32_t y, uint8_t* out) const {
    if (!valid_ || !bits || bitCount > 8 || IsRunLength() || uint32_t(y) >= uint32_t(height)) return;
    DecodeStoredRowIndices(Row(y), out);
}

void CDIB::DecodeStoredRowIndices(const uint8_t* row, uint8_t* out) const {
    if (!valid_ || bitCount > 8 || IsRunLength()) return;
    if (bitCount == 8) {
        std::copy(row, row + width, out);
    } else if (bitCount == 4) {
        for (int32_t x = 0; x < width; ++x) out[x] = x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    } else {
        for (int32_t x = 0; x < width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

void CDIB::DecodeRow32(int32_t y, uint32_t* out) const {
    if (!valid_ || !bits || IsRunLength() || uint32_t(y) >= uint32_t(height)) return;
    DecodeStoredRow32(Row(y), out);
}

void CDIB::DecodeStoredRow32(const uint8_t* row, uint32_t* out) const {
    if (!valid_ || IsRunLength()) return;
    if (bitCount <= 8) {
        if (bitCount < 8) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t index = bitCount == 4 ? (x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4)
                                                     : (row[x >> 3] >> (7 - (x & 7))) & 1;
                out[x] = 0xFF000000u | palette[index];
            }
        } else {
            for (int32_t x = 0; x < width; ++x) out[x] = 0xFF000000u | palette[row[x]];
        }
        return;
    }
    if (bitCount == 24) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + 3 * int64_t(x);
            out[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        return;
    }
    const bool standard32 = bitCount == 32 && masks_[0] == 0x00FF0000u && masks_[1] == 0x0000FF00u &&
                            masks_[2] == 0x000000FFu && masks_[3] == 0xFF000000u;
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t v = bitCount == 16 ? platform::LoadLe16(row + 2 * int64_t(x)) : platform::LoadLe32(row + 4 * int64_t(x));
        if (standard32) {
            out[x] = v;
            continue;
        }
        const uint32_t a = masks_[3] ? Field(v, masks_[3]) : 255u;
        out[x] = a << 24 | Field(v, masks_[0]) << 16 | Field(v, masks_[1]) << 8 | Field(v, masks_[2]);
    }
}

void CDIB::ToImage1(CImage1& image, bool oneIsInkOnTie) const {
    if (!valid_ || !bits || bitCount != 1 || !image.pixels) return;
    const uint32_t l0 = PixelLuminance(palette[0]), l1 = PixelLuminance(palette[1]);
    const bool oneIsInk = paletteCount >= 2 && (l1 < l0 || (l1 == l0 && oneIsInkOnTie));
    const int32_t h = std::min(image.height, height);
    const int64_t bytes = (int64_t(std::min(image.width, width)) + 7) / 8;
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
    if (!valid_ || (bitCount != 8 && bitCount != 4) || !image.pixels) return;
    uint8_t ink[256];
    for (int32_t i = 0; i < 256; ++i) ink[i] = uint8_t(255 - PixelLuminance(0xFF000000u | palette[i]));
    const int32_t h = std::min(image.height, height), w = std::min(image.width, width);
    ForEachRowIndices([&](int32_t y, const uint8_t* row) {
        if (y >= h) return;
        for (int32_t x = 0; x < w; ++x) image.SetPixel(x, y, ink[row[x]]);
    });
}

void CDIB::ToImage32(CImage32& image) const {
    if (!valid_ || !image.pixels) return;
    const int32_t h = std::min(image.height, height), w = std::min(image.width, width);
    ForEachRow32([&](int32_t y, const uint32_t* row) {
        if (y < h) std::copy(row, row + w, image.GetPixelPtr(0, y));
    });
}

}  // namespace tavu
