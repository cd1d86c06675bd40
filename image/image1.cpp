/*
 * Holds the pixel block of a 1-bit image and reads, fills and tests it. Constructors and Copy get
 * the block through Resize, and Free nulls the pointer, so a null pointer marks an image without
 * pixels whatever width and height say. Fill and the uniformity tests treat whole bytes alike.
 */
#include "image/image1.h"

#include <cstring>

#include "image/bit_tables.h"
#include "image/block_fill.h"
#include "image/safe_math.h"

namespace tavu {

namespace {
constexpr double kImage1BytesPerPixel = 0.125;
}

CImage1::CImage1() {
    Resize(1, 1);
}

CImage1::CImage1(const CImage1& source) : CImageBase() {
    Copy(source);
}

CImage1::~CImage1() {
    Free();
}

void CImage1::Free() {
    if (!pixels) return;
    FreeBlock(pixels);
    pixels = nullptr;
}

bool CImage1::Resize(int32_t w, int32_t h) {
    // Free leaves width and height alone, so without the pointer test a Resize to the old size
    // would report success with no block.
    if (pixels && w == width && h == height) return true;
    Free();
    pixels = static_cast<uint8_t*>(AllocateBlock(w, h, kImage1BytesPerPixel));
    return pixels != nullptr;
}

bool CImage1::ResizeAsTile(int32_t side) {
    Free();
    pixels = static_cast<uint8_t*>(AllocateTileBlock(side, kImage1BytesPerPixel));
    return pixels != nullptr;
}

bool CImage1::Copy(const CImage1& source) {
    if (&source == this) return pixels != nullptr;
    if (!Resize(source.width, source.height) || !source.pixels) return false;
    std::memcpy(pixels, source.pixels, size_t(BlockBytes()));
    return true;
}

uint8_t CImage1::GetPixelWrap(int32_t x, int32_t y) const {
    if (!pixels || width <= 0 || height <= 0) return 0;
    x = WrapCoordinate(x, width);
    y = WrapCoordinate(y, height);
    return (*ByteAt(x, y) >> (x & 7)) & 1;
}

namespace {

// 0 to 4 set pixels of the block give 0, 64, 128, 192 or 255.
uint8_t Coverage2x2(uint8_t c, uint8_t d, int32_t x) {
    if (c == 0 && d == 0) return 0;
    if (c == 0xFF && d == 0xFF) return 255;
    const int32_t* count = GetBitTables().bitCount2;
    const int32_t shift = x & 7;
    // An even x keeps the shift at 6 or less, so both columns lie in one byte. With c = 0x0C, d =
    // 0x04 and x = 2 the masked pairs are 3 and 1, so n = 3 gives 192.
    const int32_t n = count[(c >> shift) & 3] + count[(d >> shift) & 3];
    // Four set pixels would make 256, which a byte cannot hold.
    return n * 64 < 193 ? uint8_t(n * 64) : 255;
}

}  // namespace

uint8_t CImage1::GetCoverage2x2(int32_t x, int32_t y) const {
    const uint8_t below = y < INT32_MAX ? GetByte(x, y + 1) : 0;
    return Coverage2x2(GetByte(x, y), below, x);
}

// Nothing is checked here: rows y and y + 1 must both lie inside.
uint8_t CImage1::GetCoverage2x2Fast(int32_t x, int32_t y) const {
    return Coverage2x2(*ByteAt(x, y), *ByteAt(x, y + 1), x);
}

bool CImage1::Fill(uint8_t value) {
    if (!pixels) return false;
    std::memset(pixels, (value & 1) ? 0xFF : 0x00, size_t(BlockBytes()));
    return true;
}

bool CImage1::IsFilledWith(uint8_t value) const {
    if (!pixels) return false;
    return IsBlockFilled8(pixels, BlockBytes(), (value & 1) ? 0xFF : 0x00);
}

bool CImage1::IsUniform(uint8_t* value) const {
    *value = GetPixel(0, 0);
    return IsFilledWith(*value);
}

}  // namespace tavu
