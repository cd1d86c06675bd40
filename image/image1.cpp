#include "image/image1.h"

#include <cstring>

#include "image/block_fill.h"
#include "image/safe_math.h"

namespace tavu {

namespace {
constexpr double kBytesPerPixel = 0.125;
}

CImage1::CImage1() { Resize(1, 1); }

CImage1::CImage1(const CImage1& source) : CImageBase() { Copy(source); }

CImage1::~CImage1() { Free(); }

void CImage1::Free() {
    if (!pixels) return;
    FreeBlock(pixels);
    pixels = nullptr;
}

bool CImage1::Resize(int32_t w, int32_t h) {
    if (pixels && w == width && h == height) return true;
    Free();
    pixels = static_cast<uint8_t*>(AllocateBlock(w, h, kBytesPerPixel));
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
