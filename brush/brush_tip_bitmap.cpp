/*
 * Turns a picture into brush coverage, the darker the pixel the higher the value, with a chain of
 * ever smaller copies below it. SetFromImage rebuilds the whole chain, each copy sampled from the
 * one before it. Level then hands out one image by its index.
 */
#include "brush/brush_tip_bitmap.h"

#include <algorithm>

#include "image/blend_pixel.h"

namespace tavu {

CMangaBrushBitmap::CMangaBrushBitmap() { Clear(); }

void CMangaBrushBitmap::Clear() {
    coverage.Resize(1, 1);
    coverage.pixels[0] = 0;
    for (CImage8& level : levels) {
        level.Resize(1, 1);
        level.pixels[0] = 0;
    }
}

void CMangaBrushBitmap::SetFromImage(const CImage32& picture) {
    if (!coverage.Resize(picture.width, picture.height)) {
        Clear();
        return;
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint32_t p = 0xFFFFFFFF;
            BlendPixelOver(p, picture.GetPixel(x, y), 255);
            // The weights add up to 65535, so white gives a luminance of exactly 255 and coverage
            // 0, and black gives coverage 255.
            const uint32_t lum = (((p >> 16) & 255) * 19595 + ((p >> 8) & 255) * 38469 + (p & 255) * 7471) / 65535;
            coverage.pixels[int64_t(y) * coverage.width + x] = uint8_t(255 - std::min<uint32_t>(lum, 255));
        }
    }
    const CImage8* previous = &coverage;
    for (int32_t i = 0; i < kLevels; ++i) {
        CImage8& level = levels[i];
        // Halving rounds down and stops at 1: a 5 x 1 image is followed by 2 x 1, then by 1 x 1.
        const int32_t w = std::max(1, previous->width / 2), h = std::max(1, previous->height / 2);
        level.Resize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int32_t sx = std::min(2 * x, previous->width - 1), sy = std::min(2 * y, previous->height - 1);
                level.pixels[int64_t(y) * w + x] = previous->pixels[int64_t(sy) * previous->width + sx];
            }
        previous = &level;
    }
}

const CImage8* CMangaBrushBitmap::Level(int32_t i) const {
    const CImage8* level = i == 0 ? &coverage : (i >= 1 && i <= kLevels ? &levels[i - 1] : nullptr);
    return level && level->pixels && level->width > 0 && level->height > 0 ? level : nullptr;
}

}  // namespace tavu
