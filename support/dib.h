// Packed device-independent bitmaps (a clipboard picture, a scanner's transfer) read into the
// program's images. The block comes from another program or a device, so every size in it is checked
// against the block before a byte is read: a 40-byte header, the palette, any colour masks and every
// row must lie inside it, or the bitmap is refused and no converter reads anything.
//
// Rows are stored bottom-up and padded to 4 bytes; 1-bit rows hold the leftmost pixel in the most
// significant bit, while the program's 1-bit images hold it in the least significant one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dib_header.h"

namespace tavu {

class CImage1;
class CImage8;
class CImage32;

// Palette entries of a bitmap: the used-colour count, or 1 << bits per pixel when that is 0 (none
// above 8 bits); a 12-byte core header always has 1 << bits. More than 256 entries count as none.
int32_t DibPaletteSize(const platform::DibInfoHeader& header);

// Where the rows of the packed bitmap begin, after the header, the palette and any colour masks;
// null when those do not fit in the block. A 16-bit bitmap with masks is 5-6-5 exactly when its
// green mask is 0x07E0; one without masks is 5-5-5, as the format defines. Other bitmaps leave
// *is565 as it was.
const uint8_t* FindDibBits(const uint8_t* block, size_t size, bool* is565);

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
    // Reads the header and the palette of the block, which stays the caller's and must outlive this.
    // Only uncompressed bottom-up bitmaps with the 40-byte header are read (colour masks allowed at 16
    // and 32 bits), at 1, 8, 16, 24 or 32 bits per pixel.
    CDIB(const uint8_t* block, size_t size);

    // The header, palette, masks and rows all fit the block; the converters do nothing otherwise.
    bool IsValid() const { return valid_; }
    const platform::DibInfoHeader& Header() const { return header_; }

    // Each converter writes into an image the caller has sized to width x height (only the part both
    // share is written), walking the image's rows top-down from the bitmap's last row.
    // 1 bit: a bit becomes pixel 1 where its palette entry is the darker of the two (the ink), so the
    // usual {black, white} palette turns 0 bits into pixels 1.
    void ToImage1(CImage1& image) const;
    // 8 bits: 255 less the luminance of the palette entry (black ink 255, white paper 0).
    void ToImage8(CImage8& image) const;
    // 16, 24 or 32 bits to 0xAARRGGBB; 16 and 24 bits come out opaque, 32 bits keep their alpha byte.
    void ToImage32(CImage32& image) const;

private:
    const uint8_t* Row(int32_t imageRow) const { return bits + int64_t(height - 1 - imageRow) * stride_; }

    platform::DibInfoHeader header_;
    int64_t stride_ = 0;
    bool valid_ = false;
};

}  // namespace tavu
