/*
 * Paints a repeated pattern onto a tiled image through an optional selection mask. The three entry
 * points differ in the depth of the pattern: each lets Walk visit the rectangle and find the
 * pattern pixel and coverage, then turns that pixel into a colour for Write. Write paints the
 * first target that is not null, in the order 32, 8 and 1 bit. The rectangle is in layer
 * positions, and the layer offset is added just to read the mask.
 */
#include "commands/texture_paint.h"

#include <cmath>

#include "image/pixel_value.h"
#include "image/plot_tile_pixel.h"

namespace tavu {

namespace {

// Walks the rectangle and hands each selected pixel's pattern position (wrapped) and coverage to
// paint(x, y, px, py, coverage).
template <class Paint>
void Walk(const NRECT& rect, CImageTile8* mask, float width, float height, const TTextureFillParams& p,
          Paint paint) {
    const int32_t pw = int32_t(width), ph = int32_t(height);
    // This also guards the division by the scale and the remainders by the pattern size below.
    if (pw <= 0 || ph <= 0 || p.scale <= 0) return;
    // The turn and the scale are inverted because the walk goes from target to pattern: at scale 2
    // each step in the target is half a pattern pixel.
    const double c = std::cos(-p.angle) / p.scale, s = std::sin(-p.angle) / p.scale;
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        for (int32_t x = rect.x; x < rect.x + rect.width; ++x) {
            const uint8_t m = mask ? mask->GetPixel(x + p.layerOffsetX, y + p.layerOffsetY) : 255;
            if (!m) continue;
            // The half pixel samples at the centre of the target pixel.
            const double dx = x - p.patternOffsetX + 0.5, dy = y - p.patternOffsetY + 0.5;
            int64_t px = int64_t(std::floor(dx * c - dy * s)) % pw, py = int64_t(std::floor(dx * s + dy * c)) % ph;
            // A remainder keeps the sign of its left side: with a pattern 4 wide, -1 % 4 is -1,
            // and adding 4 gives column 3.
            if (px < 0) px += pw;
            if (py < 0) py += ph;
            paint(x, y, int32_t(px), int32_t(py), uint8_t(m * p.opacity / 255));
        }
        // A false result stops after a finished row; the rows already painted stay.
        if (!ReportProgressRatio(p.progress, y - rect.y + 1, rect.height)) return;
    }
}

// One pattern pixel as a colour (opaque black ink for grey and bit patterns) written to the target.
void Write(CImageTile32* t32, CImageTile8* t8, CImageTile1* t1, int32_t x, int32_t y, uint32_t colour,
           uint8_t coverage, const TTextureFillParams& p, const TTextureDither& dither) {
    const uint8_t alpha = uint8_t((colour >> 24) * coverage / 255);
    if (t32) {
        if (!alpha) return;
        if (p.protectAlpha)
            PlotTilePixelAlpha32(t32, x, y, colour | 0xff000000u, alpha);
        else
            PlotTilePixelOnTransparent32(t32, x, y, colour | 0xff000000u, alpha);
    } else if (t8) {
        const uint8_t ink = uint8_t(255 - PixelLuminance(colour));
        if (!alpha) return;
        // Protection on an 8-bit target goes by tiles of 128 x 128: a pixel is skipped where no
        // tile exists.
        if (p.protectAlpha && !t8->GetTile(x >> 7, y >> 7)) return;
        PlotTilePixelNormal8(t8, x, y, ink, alpha);
    } else if (t1) {
        // A bit cannot hold partial cover, so coverage and pattern alpha must each reach 128.
        if (coverage < 128 || (colour >> 24) < 128) return;
        const uint8_t level = uint8_t(255 - PixelLuminance(colour));
        // Without a dither the ink level is cut at 128, and a light colour writes 0 over a set
        // bit.
        t1->SetPixel(x, y, dither ? dither(x, y, level) : uint8_t(level >= 128));
    }
}

}  // namespace

void PaintTexture32(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    CImageTile8* mask, const CImage32& pattern, float width, float height,
                    const TTextureFillParams& params, const TTextureDither& dither) {
    Walk(rect, mask, width, height, params, [&](int32_t x, int32_t y, int32_t px, int32_t py, uint8_t cov) {
        Write(target32, target8, target1, x, y, pattern.GetPixel(px, py), cov, params, dither);
    });
}

void PaintTexture8(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                   CImageTile8* mask, const CImage8& pattern, float width, float height,
                   const TTextureFillParams& params, const TTextureDither& dither) {
    Walk(rect, mask, width, height, params, [&](int32_t x, int32_t y, int32_t px, int32_t py, uint8_t cov) {
        // A grey pattern is black ink whose strength is its value.
        const uint8_t v = pattern.GetPixel(px, py);
        // The value becomes the alpha of black, so 0 paints nothing and 255 is solid ink.
        Write(target32, target8, target1, x, y, uint32_t(v) << 24, cov, params, dither);
    });
}

void PaintTexture1(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                   CImageTile8* mask, const CImage1& pattern, float width, float height,
                   const TTextureFillParams& params) {
    Walk(rect, mask, width, height, params, [&](int32_t x, int32_t y, int32_t px, int32_t py, uint8_t cov) {
        // Clear bits are skipped and leave the target as it was; set bits are solid black, which
        // needs no dither.
        if (pattern.GetPixel(px, py)) Write(target32, target8, target1, x, y, 0xff000000u, cov, params, nullptr);
    });
}

}  // namespace tavu
