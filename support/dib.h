// Device-independent bitmaps (a clipboard picture, a scanner's transfer, the body of a BMP file)
// read into the program's images. The block comes from another program, a device or a file, so
// every size in it is checked against the block before a byte is read: the header, the colour
// masks, the palette and every row (or the run-length stream) must lie inside it, or the bitmap is
// refused with a reason and no converter reads anything. The declared size is checked against the
// limit of the use in force (image/picture_limits.h) before anything else, and a run-length stream
// must hold at least a byte for every 128 pixels of a picture larger than 256 x 256: a stream is
// checked when the bitmap is read and decoded a row at a time into the converters' target, so the
// reader holds no more than the block and one row.
//
// Read are the core (12-byte) header and the information headers of 40, 52, 56, 108 and 124 bytes;
// 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed rows bottom-up or top-down, colour masks at 16
// and 32 bits, and run-length rows at 4 and 8 bits. Rows are padded to 4 bytes; 1-bit rows hold the
// leftmost pixel in the most significant bit, while the program's 1-bit images hold it in the least
// significant one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dib_header.h"

namespace tavu {

class CImage1;
class CImage8;
class CImage32;

// Palette entries of a bitmap: the used-colour count, or 1 << bits per pixel when that is 0 (none
// above 8 bits); a 12-byte core header always has 1 << bits. More than 256 entries count as none.
int32_t DibPaletteSize(const platform::DibInfoHeader& header);

// A bitmap in memory: size, depth, palette and the first byte of its rows.
class CMemoryImage {
public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;
    bool is565 = true;
    int32_t paletteCount = 256;
    // Entries as the bitmap stores them: bytes blue, green, red, reserved (0x00RRGGBB as a word).
    uint32_t palette[256];
    const uint8_t* bits = nullptr;

    // A grey ramp: entry i is the grey i.
    CMemoryImage();
};

class CDIB : public CMemoryImage {
public:
    // Reads the header, masks and palette of a packed bitmap, whose rows follow them directly. The
    // block stays the caller's and must outlive this.
    CDIB(const uint8_t* block, size_t size);
    // The same with the rows at bitsOffset bytes from the block's start (a BMP file's pixel offset
    // less its 14-byte file header); 0 takes them to follow the palette.
    CDIB(const uint8_t* block, size_t size, int64_t bitsOffset);
    // The headers, masks and palette of a bitmap of wholeSize bytes whose rows were left where they
    // lie (a large file is read a few rows at a time): the block holds its start, and the rows are
    // checked against wholeSize (a run-length stream only for its length). The bitmap then holds no
    // rows: the decoders below that take a row as stored read rows the caller has read, and the
    // others do nothing.
    CDIB(const uint8_t* block, size_t size, int64_t bitsOffset, int64_t wholeSize);

    // The header, palette, masks and rows all fit the block; the converters do nothing otherwise.
    bool IsValid() const { return valid_; }
    // Why the bitmap was refused; empty for a valid one.
    const char* Failure() const { return failure_.c_str(); }
    const platform::DibInfoHeader& Header() const { return header_; }
    // Rows stored top row first (a negative height in the header).
    bool IsTopDown() const { return topDown_; }
    // The pixels are palette indices (1, 4 or 8 bits, run-length coded or not).
    bool IsPaletted() const { return bitCount <= 8; }
    // The rows are a run-length stream, which is read only whole (ForEachRow32, ForEachRowIndices).
    bool IsRunLength() const { return runLength_; }

    // The rows are in memory (bits); false for a bitmap whose rows were left where they lie.
    bool HasRows() const { return bits != nullptr; }
    // Where the rows start, in bytes from the block's start, and the bytes of each row as stored
    // (rows not run-length coded).
    int64_t RowsOffset() const { return rowsOffset_; }
    int64_t Stride() const { return stride_; }

    // Row y of the image (top row 0) as width 0xAARRGGBB colours. Palette colours are opaque, 16 and
    // 24 bits too; 32 bits take their alpha from the alpha mask (the fourth byte unless the header
    // gives another mask or the colours use it). Nothing for an invalid bitmap, a row outside or
    // a run-length bitmap.
    void DecodeRow32(int32_t y, uint32_t* out) const;
    // Row y as width palette indices (paletted bitmaps whose rows are not run-length coded only).
    void DecodeRowIndices(int32_t y, uint8_t* out) const;
    // The same from a row as the bitmap stores it (Stride() bytes), read by the caller.
    void DecodeStoredRow32(const uint8_t* stored, uint32_t* out) const;
    void DecodeStoredRowIndices(const uint8_t* stored, uint8_t* out) const;

    // Every row once, as take(y, row) with y counted from the top, in the order the bitmap holds
    // them (a run-length stream bottom row first): as width colours as DecodeRow32 gives them, or
    // (paletted bitmaps only) as width palette indices. The row stays valid only during the call.
    using TColourRowSink = std::function<void(int32_t y, const uint32_t* colours)>;
    using TIndexRowSink = std::function<void(int32_t y, const uint8_t* indices)>;
    void ForEachRow32(const TColourRowSink& take) const;
    void ForEachRowIndices(const TIndexRowSink& take) const;
    // Row y of a 1-bit bitmap as stored: (width + 7) / 8 bytes, leftmost pixel in the top bit.
    const uint8_t* PackedRow(int32_t y) const;

    // Each converter writes into an image the caller has sized to width x height (only the part both
    // share is written), top row first.
    // 1 bit: a bit becomes pixel 1 where its palette entry is the darker of the two (the ink). When
    // both are equally bright the 0 bits are the ink, or the 1 bits with oneIsInkOnTie.
    void ToImage1(CImage1& image, bool oneIsInkOnTie = false) const;
    // 4 and 8 bits: 255 less the luminance of the palette entry (black ink 255, white paper 0).
    void ToImage8(CImage8& image) const;
    // Every depth, as DecodeRow32.
    void ToImage32(CImage32& image) const;

private:
    void Read(const uint8_t* block, size_t size, int64_t bitsOffset, int64_t wholeSize);
    bool Refuse(const std::string& why);
    // Refuses a bitmap whose header was taken: it then shows no size and no rows.
    void RefuseRows(const std::string& why);
    bool WalkRunLength(const TIndexRowSink* take) const;
    const uint8_t* Row(int32_t imageRow) const;

    platform::DibInfoHeader header_;
    int64_t stride_ = 0;
    int64_t rowsOffset_ = 0;
    bool topDown_ = false;
    bool valid_ = false;
    std::string failure_;
    // Colour masks of 16- and 32-bit pixels.
    uint32_t masks_[4] = {0, 0, 0, 0};
    // The rows are a run-length stream of runLengthBytes_ bytes at bits.
    bool runLength_ = false;
    int64_t runLengthBytes_ = 0;
};

}  // namespace tavu
