/*
 * Implements the storage and the simple pixel work of an 8-bit image that owns a single block.
 * Resize, ResizeAsTile and Free are the places where the block changes hands, and constructors,
 * Copy and the destructor go through them. A null pixel pointer means there is no image, whatever
 * the stored size says, so the whole-image operations test it first. Spans and rectangles are
 * clipped before a row address is formed; the blending and comparing of runs is left to the row
 * and block helpers.
 */
#include "image/image8.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "image/blend_pixel.h"
#include "image/blit_clip.h"
#include "image/block_fill.h"
#include "image/blt_info.h"
#include "image/pixel_average.h"
#include "image/row_kernel8.h"
#include "image/safe_math.h"

namespace tavu {

namespace {
constexpr double kImage8BytesPerPixel = 1.0;
}

// A failed allocation is not reported by the constructors; it shows as a null pixels pointer.
CImage8::CImage8() {
    Resize(1, 1);
}

CImage8::CImage8(int32_t w, int32_t h) {
    Resize(w, h);
}

// The base starts empty rather than copying the source's size, so that Copy sets size and block
// together.
CImage8::CImage8(const CImage8& source) : CImageBase() {
    Copy(source);
}

CImage8::~CImage8() {
    Free();
}

void CImage8::Free() {
    if (!pixels) return;
    FreeBlock(pixels);
    // Clearing the pointer makes a second Free, such as the destructor's, do nothing.
    pixels = nullptr;
}

bool CImage8::Resize(int32_t w, int32_t h) {
    // The pointer must be tested as well as the size: after Free the old size still stands, and
    // the size alone would report success without a block.
    if (pixels && w == width && h == height) return true;
    // The old block goes before the new one is requested, so the two are never held together, and
    // a failure loses the old pixels.
    Free();
    pixels = static_cast<uint8_t*>(AllocateBlock(w, h, kImage8BytesPerPixel));
    return pixels != nullptr;
}

// Unlike Resize, this takes a new block even when the size already fits.
bool CImage8::ResizeAsTile(int32_t side) {
    Free();
    pixels = static_cast<uint8_t*>(AllocateTileBlock(side, kImage8BytesPerPixel));
    return pixels != nullptr;
}

bool CImage8::Copy(const CImage8& source) {
    if (&source == this) return pixels != nullptr;
    // Resize runs first, so a source without pixels can leave this image resized with undefined
    // contents when false is returned.
    if (!Resize(source.width, source.height) || !source.pixels) return false;
    std::memcpy(pixels, source.pixels, size_t(BlockBytes()));
    return true;
}

uint8_t CImage8::GetPixelWrap(int32_t x, int32_t y) const {
    if (!pixels || width <= 0 || height <= 0) return 0;
    return *At(WrapCoordinate(x, width), WrapCoordinate(y, height));
}

void CImage8::BlendPixel(int32_t x, int32_t y, uint8_t value, uint8_t opacity) {
    if (!IsInside(x, y)) return;
    uint8_t* p = At(x, y);
    // A shortcut with the same result, as 255 * value / 255 is value.
    if (opacity == 255)
        *p = value;
    else
        *p = uint8_t((opacity * value + (255 - opacity) * *p) / 255);
}

uint8_t CImage8::GetAverage2x2(int32_t x, int32_t y) const {
    // The sums are 64-bit because x + 1 would overflow at the largest int32_t.
    if (x < 0 || y < 0 || int64_t(x) + 1 >= width || int64_t(y) + 1 >= height) return 0;
    return GetAverage2x2Fast(x, y);
}

// Makes no bounds check: the caller guarantees that x + 1 and y + 1 lie inside.
uint8_t CImage8::GetAverage2x2Fast(int32_t x, int32_t y) const {
    return AverageValues2x2(At(x, y), stride);
}

bool CImage8::BlendHLine(int32_t x0, int32_t x1, int32_t y, uint8_t value, uint8_t opacity) {
    // As unsigned, a negative y becomes a huge number, so one comparison rejects both sides.
    if (!pixels || uint32_t(y) >= uint32_t(height)) return false;
    // The ends must be ordered before the miss test, and the miss test must come before clamping,
    // which would hide that the span lay outside. In a width of 5, the ends 7 and 2 become 2 to 4.
    if (x1 < x0) std::swap(x0, x1);
    if (x1 < 0 || x0 >= width) return false;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width - 1);
    for (uint8_t *p = At(x0, y), *end = At(x1, y); p <= end; ++p) BlendValue8(*p, value, opacity);
    return true;
}

bool CImage8::Fill(uint8_t value) {
    if (!pixels) return false;
    std::memset(pixels, value, size_t(BlockBytes()));
    return true;
}

// The span gets the whole row and its width, and any clipping in x is up to FillSpanAA8. True
// therefore says only that the row exists, not that a pixel changed.
bool CImage8::FillHLineAA(double x0, double x1, int32_t y, uint8_t value, uint8_t opacity) {
    if (!pixels || uint32_t(y) >= uint32_t(height)) return false;
    TFillInfo8 info;
    info.mode = 0;
    info.opacity = opacity;
    info.value = value;
    FillSpanAA8(info, At(0, y), width, x0, x1);
    return true;
}

bool CImage8::LogicOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint8_t value) {
    NRECT r(x, y, w, h);
    if (!pixels || !ClipRectToSize(width, height, &r)) return false;
    // Tested after clipping, so an unknown kind still returns false when the rectangle misses the
    // image. It also leaves kind 3 as the only one to reach the default case below.
    if (kind < 0 || kind > 3) return true;
    for (int32_t row = r.y; row < r.y + r.height; ++row) {
        uint8_t* p = At(r.x, row);
        uint8_t* end = p + r.width;
        switch (kind) {
            case 0:
                for (; p < end; ++p) *p &= value;
                break;
            case 1:
                for (; p < end; ++p) *p |= value;
                break;
            case 2:
                for (; p < end; ++p) *p ^= value;
                break;
            default:
                for (; p < end; ++p) *p = uint8_t(~*p);
                break;
        }
    }
    return true;
}

bool CImage8::IsFilledWith(uint8_t value) const {
    if (!pixels) return false;
    return IsBlockFilled8(pixels, BlockBytes(), value);
}

bool CImage8::IsUniform(uint8_t* value) const {
    *value = GetPixel(0, 0);
    // The value has already been handed out at this point, so the caller gets pixel (0, 0) even
    // when the answer is false.
    return IsFilledWith(*value);
}

bool CImage8::IsUniform() const {
    return IsFilledWith(GetPixel(0, 0));
}

}  // namespace tavu
