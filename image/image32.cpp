#include "image/image32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "image/blend_pixel.h"
#include "image/blit_clip.h"
#include "image/block_fill.h"
#include "image/blt_info.h"
#include "image/parallel_for.h"
#include "image/pixel_average.h"
#include "image/pixel_value.h"
#include "image/plot_pixel.h"
#include "image/row_kernel32.h"
#include "image/safe_math.h"

namespace tavu {

namespace {
constexpr double kImage32BytesPerPixel = 4.0;
}

CImage32::CImage32() {
    Resize(1, 1);
}

CImage32::CImage32(int32_t w, int32_t h) {
    Resize(w, h);
}

CImage32::CImage32(const CImage32& source) : CImageBase() {
    Copy(source);
}

CImage32::~CImage32() {
    CImage32::Free();
}

void CImage32::Free() {
    if (!pixels) return;
    FreeBlock(pixels);
    pixels = nullptr;
}

bool CImage32::Resize(int32_t w, int32_t h) {
    if (pixels && w == width && h == height) return true;
    Free();
    pixels = static_cast<uint32_t*>(AllocateBlock(w, h, kImage32BytesPerPixel));
    return pixels != nullptr;
}

bool CImage32::ResizeKeeping(int32_t w, int32_t h) {
    if (pixels && w == width && h == height) return true;
    uint32_t* const old = pixels;
    const int32_t oldWidth = width, oldHeight = height;
    pixels = static_cast<uint32_t*>(AllocateBlock(w, h, kImage32BytesPerPixel));
    if (!pixels) {
        pixels = old;
        SetSize(old ? oldWidth : 0, old ? oldHeight : 0, kImage32BytesPerPixel);
        return false;
    }
    if (old) FreeBlock(old);
    return true;
}

bool CImage32::ResizeAsTile(int32_t side) {
    Free();
    pixels = static_cast<uint32_t*>(AllocateTileBlock(side, kImage32BytesPerPixel));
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

uint32_t CImage32::GetLuminance(int32_t x, int32_t y) const {
    return IsInside(x, y) ? PixelLuminance(*At(x, y)) : 0;
}

uint32_t CImage32::GetAverage2x2(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || int64_t(x) + 1 >= width || int64_t(y) + 1 >= height) return 0;
    return GetAverage2x2Fast(x, y);
}

uint32_t CImage32::GetAverage2x2Fast(int32_t x, int32_t y) const {
    return AveragePixels2x2Alpha(At(x, y), width);
}

bool CImage32::BlendHLine(int32_t x0, int32_t x1, int32_t y, uint32_t colour, uint8_t opacity) {
    if (!pixels || uint32_t(y) >= uint32_t(height)) return false;
    if (x1 < x0) std::swap(x0, x1);
    if (x1 < 0 || x0 >= width) return false;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width - 1);
    // Runs of opaque pixels go through the row kernel of the same blend, several pixels at a time.
    TFillInfo32 normal;
    normal.mode = 1;
    normal.opacity = opacity;
    normal.color = colour;
    uint32_t* row = At(0, y);
    for (int32_t x = x0; x <= x1;) {
        if ((row[x] >> 24) != 255) {
            BlendPixelOver(row[x], colour, opacity);
            ++x;
            continue;
        }
        int32_t end = x + 1;
        while (end <= x1 && (row[end] >> 24) == 255) ++end;
        FillSpan32(normal, row, x, end - x);
        x = end;
    }
    return true;
}

bool CImage32::BlendVLine(int32_t x, int32_t y0, int32_t y1, uint32_t colour, uint8_t opacity) {
    if (!pixels || uint32_t(x) >= uint32_t(width)) return false;
    if (y1 < y0) std::swap(y0, y1);
    if (y1 < 0 || y0 >= height) return false;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, height - 1);
    // The colour's share of an opaque pixel's mix (MixNormal) is the same all down the line: it is
    // worked out once, and each pixel adds its own share to it.
    const uint32_t keep = 255u - opacity, ws = uint32_t(opacity) + 1;
    const uint32_t rbColour = (colour & 0x00FF00FFu) * ws, gColour = (colour & 0x0000FF00u) * ws;
    uint32_t* p = At(x, y0);
    for (int32_t y = y0; y <= y1; ++y, p += width) {
        const uint32_t d = *p;
        if ((d >> 24) != 255) {
            BlendPixelOver(*p, colour, opacity);
            continue;
        }
        *p = (d & 0xFF000000u) | (((rbColour + (d & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu) |
             (((gColour + (d & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u);
    }
    return true;
}

bool CImage32::FillVLineAA(int32_t x, double y0, double y1, uint32_t colour, uint8_t opacity) {
    if (!pixels || uint32_t(x) >= uint32_t(width)) return false;
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    if (!(bottom >= 0) || !(top < height)) return false;
    // The end rows are taken by floor, so that an end between -1 and 0 lies in row -1 and is
    // clamped away like any other end outside; for ends of 0 or more this is the truncation.
    // Rows are kept as doubles until clamped, so far-away ends cannot overflow.
    const double t = std::floor(top), b = std::floor(bottom);
    const int32_t tc = int32_t(std::max(t, 0.0));
    const int32_t bc = int32_t(std::min(b, double(height - 1)));
    const double topFrac = top - t, bottomFrac = bottom - b;
    if (tc == bc) {
        // Both ends in one pixel. A clamped end is never partial: the span then reaches the
        // pixel's edge on that side.
        const double from = t == tc ? topFrac : 0.0;
        const double to = b == bc ? bottomFrac : 1.0;
        const int32_t m = int32_t((to - from) * 255);
        PlotPixelOnTransparent32(this, x, tc, colour, uint8_t(opacity * m / 255));
        return true;
    }
    for (int32_t r = tc; r <= bc; ++r) {
        uint32_t a = opacity;
        if (r == t) {
            const int32_t m = int32_t(topFrac * 255);
            a = opacity * uint32_t(255 - m) / 255;
        } else if (r == b) {
            const int32_t m = int32_t(bottomFrac * 255);
            a = opacity * uint32_t(m) / 255;
        }
        PlotPixelOnTransparent32(this, x, r, colour, uint8_t(a));
    }
    return true;
}

void CImage32::Fill(uint32_t colour) {
    if (pixels) FillBlock32(pixels, int64_t(width) * height, colour);
}

bool CImage32::FillRectOp(const TFillInfo32& info, int32_t x, int32_t y, int32_t w, int32_t h) {
    NRECT r(x, y, w, h);
    if (!pixels || !ClipRectToSize(width, height, &r)) return false;
    // Each pixel takes its value from itself alone, so a large rectangle is filled in bands of rows
    // on the worker threads (a panel's fill at a window's size is megabytes); a plain colour goes
    // past the processor's caches, which would otherwise read every line before writing it.
    constexpr int64_t kBandRows = 32, kParallelPixels = int64_t(1) << 18;
    const bool large = int64_t(r.width) * r.height >= kParallelPixels;
    const bool stream = large && info.mode == 0;
    auto rows = [&](int64_t from, int64_t to) {
        for (int64_t row = from; row < to; ++row) {
            if (stream)
                StreamFillBlock32(At(r.x, int32_t(row)), r.width, info.color);
            else
                FillSpan32(info, At(0, int32_t(row)), r.x, r.width);
        }
    };
    if (large)
        ParallelRanges(r.height, kBandRows, [&](int64_t from, int64_t to) { rows(r.y + from, r.y + to); });
    else
        rows(r.y, r.Bottom());
    return true;
}

bool CImage32::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    TFillInfo32 info;
    info.mode = 0;
    info.opacity = 255;
    info.color = colour;
    return FillRectOp(info, x, y, w, h);
}

bool CImage32::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint8_t opacity) {
    TFillInfo32 info;
    info.mode = 1;
    info.opacity = opacity;
    info.color = colour;
    return FillRectOp(info, x, y, w, h);
}

bool CImage32::FillHLineAA(double x0, double x1, int32_t y, uint32_t colour, uint8_t opacity) {
    if (!pixels || uint32_t(y) >= uint32_t(height)) return false;
    TFillInfo32 info;
    info.mode = 0;
    info.opacity = opacity;
    info.color = colour;
    FillSpanAA32(info, At(0, y), width, x0, x1);
    return true;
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
            case 4:
                // The pixel composited over the colour: the colour's alpha, the pixel's RGB
                // mixed in by the pixel's alpha.
                for (; p < end; ++p) {
                    uint32_t d = colour;
                    LerpPixelRgbAlpha(d, *p, 255);
                    *p = d;
                }
                break;
            case 5:
                // Darkness as alpha: dark opaque pixels become opaque, light or transparent ones
                // transparent.
                for (; p < end; ++p) {
                    const uint32_t alpha = ((255 - PixelLuminance(*p)) * ((*p >> 24) + 1)) >> 8;
                    *p = (colour & 0x00FFFFFFu) | alpha << 24;
                }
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
