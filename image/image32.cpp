#include "image/image32.h"

#include <cstring>

#include "image/blit_clip.h"
#include "image/block_fill.h"
#include "image/safe_math.h"

namespace tavu {

namespace {
constexpr double kBytesPerPixel = 4.0;
}

CImage32::CImage32() { Resize(1, 1); }

CImage32::CImage32(int32_t w, int32_t h) { Resize(w, h); }

CImage32::CImage32(const CImage32& source) : CImageBase() { Copy(source); }

CImage32::~CImage32() { CImage32::Free(); }

void CImage32::Free() {
    if (!pixels) return;
    FreeBlock(pixels);
    pixels = nullptr;
}

bool CImage32::Resize(int32_t w, int32_t h) {
    if (pixels && w == width && h == height) return true;
    Free();
    pixels = static_cast<uint32_t*>(AllocateBlock(w, h, kBytesPerPixel));
    return pixels != nullptr;
}

bool CImage32::Copy(const CImage32& source) {
    if (&source == this) return pixels != nullptr;
    if (!Resize(source.width, source.height) || !pixels || !source.pixels) return false;
    std::memcpy(pixels, source.pixels, size_t(BlockBytes()));
    return true;
}

uint32_t CImage32::GetPixelWrap(int32_t x, int32_t y) const {
    if (!pixels || width <= 0 || height <= 0) return 0;
    return *At(WrapCoordinate(x, width), WrapCoordinate(y, height));
}

void CImage32::Fill(uint32_t colour) {
    if (pixels) FillBlock32(pixels, int64_t(width) * height, colour);
}

bool CImage32::FillCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colourA, uint32_t colourB,
                               int32_t period, int32_t offsetX, int32_t offsetY) {
    NRECT r(x, y, w, h);
    // The period is used as a mask; a period below 1 has no pattern to draw.
    if (!pixels || period < 1 || !ClipRectToSize(width, height, &r)) return false;
    const uint32_t mask = uint32_t(period) - 1;
    const uint32_t half = uint32_t(period) / 2;
    const uint32_t ox = uint32_t(WrapCoordinate(offsetX, period));
    const uint32_t oy = uint32_t(WrapCoordinate(offsetY, period));
    for (int32_t row = r.y; row < r.y + r.height; ++row) {
        const bool rowFlag = ((uint32_t(row) - oy) & mask) < half;
        uint32_t* p = At(r.x, row);
        for (int32_t col = r.x; col < r.x + r.width; ++col, ++p) {
            const bool colFlag = ((uint32_t(col) - ox) & mask) < half;
            *p = colFlag != rowFlag ? colourB : colourA;
        }
    }
    return true;
}

bool CImage32::PixelOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint32_t colour) {
    NRECT r(x, y, w, h);
    if (!pixels || !ClipRectToSize(width, height, &r)) return false;
    for (int32_t row = r.y; row < r.y + r.height; ++row) {
        uint32_t* p = At(r.x, row);
        uint32_t* end = p + r.width;
        switch (kind) {
            case 0:
                for (; p < end; ++p) *p &= colour;
                break;
            case 1:
                for (; p < end; ++p) *p |= colour;
                break;
            case 2:
                for (; p < end; ++p) *p ^= colour;
                break;
            case 3:
                for (; p < end; ++p) *p = ~*p;
                break;
            default:
                return true;
        }
    }
    return true;
}

bool CImage32::IsFilledWith(uint32_t colour) const {
    if (!pixels) return false;
    return IsBlockFilled32(pixels, int64_t(width) * height, colour);
}

bool CImage32::IsUniform(uint32_t* colour) const {
    *colour = GetPixel(0, 0);
    return IsFilledWith(*colour);
}

bool CImage32::IsTransparent() const {
    if (!pixels) return false;
    for (int32_t row = 0; row < height; ++row) {
        const uint32_t* p = At(0, row);
        uint32_t bits = 0;
        for (int32_t i = 0; i < width; ++i) bits |= p[i];
        if (bits >> 24) return false;
    }
    return true;
}

}  // namespace tavu
