// Plain image of 1 bit per pixel: pixel x of a row is bit (x & 7) of byte x / 8, least
// significant bit first; rows are ceil(width / 8) bytes, not padded further.
#pragma once

#include <cstdint>

#include "image/image_base.h"
#include "image/progress.h"

namespace tavu {

struct TBltInfo8;
struct TDabParam8;

class CImage1 : public CImageBase {
public:
    uint8_t* pixels = nullptr;

    CImage1();
    CImage1(const CImage1& source);
    ~CImage1();

    // Releases the block; width and height stay. No pixel may be touched until a Resize succeeds.
    void Free();
    // The same size keeps the pixels. Otherwise the block is replaced by one of at least 1 x 1
    // whose pixels are undefined; false (and an empty 0 x 0 image) when it cannot be obtained.
    bool Resize(int32_t w, int32_t h);
    // Resize to a square tile of a grid, its block from the tile memory (image/tile_memory.h).
    bool ResizeAsTile(int32_t side);
    // Resize to the source's size and copy its pixels; false when either has no pixels.
    bool Copy(const CImage1& source);
    bool operator=(const CImage1& source) { return Copy(source); }

    uint8_t* GetRow(int32_t y) { return uint32_t(y) < uint32_t(height) ? pixels + RowOffset(y) : nullptr; }
    const uint8_t* GetRow(int32_t y) const {
        return uint32_t(y) < uint32_t(height) ? pixels + RowOffset(y) : nullptr;
    }
    uint8_t* GetBytePtr(int32_t x, int32_t y) { return IsInside(x, y) ? ByteAt(x, y) : nullptr; }
    uint8_t* GetBitPtr(int32_t x, int32_t y, int32_t* bit) {
        *bit = x & 7;
        return GetBytePtr(x, y);
    }

    void SetPixel(int32_t x, int32_t y, uint8_t value) {
        if (IsInside(x, y)) SetPixelFast(x, y, value);
    }
    void SetPixelFast(int32_t x, int32_t y, uint8_t value) {
        uint8_t* p = ByteAt(x, y);
        const uint8_t mask = uint8_t(1u << (x & 7));
        *p = uint8_t((*p & ~mask) | ((value & 1) ? mask : 0));
    }
    // Stores eight pixels at once: the whole byte holding pixel (x, y).
    void SetByte(int32_t x, int32_t y, uint8_t byte) {
        if (IsInside(x, y)) *ByteAt(x, y) = byte;
    }
    uint8_t GetPixel(int32_t x, int32_t y) const {
        return IsInside(x, y) ? (*ByteAt(x, y) >> (x & 7)) & 1 : 0;
    }
    uint8_t GetByte(int32_t x, int32_t y) const { return IsInside(x, y) ? *ByteAt(x, y) : 0; }
    // x and y reduced into the image, for tiling patterns.
    uint8_t GetPixelWrap(int32_t x, int32_t y) const;

    // Plotting primitive of the 1-bit scan converters: the pixel is set (to bit 0 of the value)
    // when the opacity is 128 or more.
    void SetPixelIfCovered(int32_t x, int32_t y, uint8_t value, uint8_t opacity) {
        if (opacity >= 128) SetPixel(x, y, value);
    }

    // 8-bit coverage of the 2 x 2 block at (x, y), x even: 0, 64, 128, 192 or 255 for 0 to 4 set
    // pixels. Used when 1-bit tiles are reduced into 8-bit levels.
    uint8_t GetCoverage2x2(int32_t x, int32_t y) const;
    uint8_t GetCoverage2x2Fast(int32_t x, int32_t y) const;

    // Every byte of the block, padding bits included, becomes 0x00 or 0xFF by bit 0 of the value.
    bool Fill(uint8_t value);
    // Whole-block tests; padding bits count.
    bool IsFilledWith(uint8_t value) const;
    bool IsUniform(uint8_t* value) const;
    bool IsEmpty() const { return IsFilledWith(0); }
    // A filled disc of centre (x, y) and radius r: pixels whose four corners lie inside are set,
    // pixels with one to three inside are set when their coverage on the parameters' sample grid
    // is at least half (radius 3 and below: every pixel of the box is sampled). The value's bit 0
    // is written; opacity and dither mean nothing at one bit. False when r is not in (0, 500] or
    // the disc's box misses the image.
    bool DrawRoundDab(double x, double y, double r, const TDabParam8& param);

    // Blits (image_blit.cpp) through BltSpan1; x positions are pixel (bit) positions, so a
    // destination x that is not a multiple of 8 shifts the bits across bytes.
    bool BltRect(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage1& source, int32_t sx, int32_t sy,
                 int32_t w, int32_t h);
    bool BltImage(const TBltInfo8& info, int32_t dx, int32_t dy, const CImage1& source);
    bool CopyFrom(int32_t dx, int32_t dy, const CImage1& source);

    // Quarter turn clockwise in place (image_rotate.cpp); see CImage32::Rotate90CW.
    bool RotateRight(TProgressCallback progress);

private:
    uint8_t* ByteAt(int32_t x, int32_t y) const { return pixels + RowOffset(y) + (x >> 3); }
};

}  // namespace tavu
