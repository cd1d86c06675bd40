/*
 * Fills run backwards from target to pattern: Walk steps through the rectangle, turns each target
 * pixel into a pattern position and hands it, with the mask value, to a lambda that samples the
 * pattern and writes to whichever target pointer is set. The three fill functions differ in how a
 * pattern pixel splits into ink and coverage. Mask, density and pattern strength are multiplied
 * together as 0..255 values. The builders at the end make the repeated tile grids that can serve
 * as patterns.
 */
#include "filters/texture_fill.h"

#include <cmath>

#include "image/color_model.h"
#include "image/pixel_value.h"
#include "image/plot_tile_pixel.h"

namespace tavu {

namespace {

// A 16.16 position wrapped into 0..n-1 (whole pixels).
inline int32_t Wrap(int64_t p, int32_t n) {
    // The remainder is taken of -p and counted back from n: for n = 10, p = -1 gives 9. An exact
    // multiple such as -10 must give 0, because n - 0 would be one past the last pixel.
    if (p < 0) {
        const int64_t r = (-p) % n;
        return r ? int32_t(n - r) : 0;
    }
    // Positions already inside the pattern skip the division.
    return p < n ? int32_t(p) : int32_t(p % n);
}

// An empty grid counts as one pixel wide, so the remainder in Wrap never divides by zero.
template <class TGrid>
int32_t SideW(const TGrid& g) {
    return g.width ? int32_t(g.width) : 1;
}
template <class TGrid>
int32_t SideH(const TGrid& g) {
    return g.height ? int32_t(g.height) : 1;
}

// The four bilinear weights of a 16.16 position; they add up to 255.
struct TWeights {
    // The upper left of the four pixels, already wrapped. The weights go with (x0, y0), (x1, y0),
    // (x0, y1) and (x1, y1) in that order, which the samplers rely on.
    int32_t x0, y0;
    uint32_t w[4];
};

// Eight bits of the fraction are used. At u = 1.5 and v = 0, fx is 128 and fy is 0, giving 127,
// 128, 0 and 0. The last weight takes what rounding left over, so the sum is exactly 255; the
// first three never exceed 255 together, so the subtraction cannot wrap. The shifts round down, so
// a position just left of 0 blends the last column with the first.
TWeights WeightsAt(int64_t u, int64_t v, int32_t W, int32_t H) {
    const uint32_t fx = uint32_t(u >> 8) & 255, fy = uint32_t(v >> 8) & 255;
    TWeights t;
    t.w[0] = ((256 - fx) * (255 - fy)) >> 8;
    t.w[1] = ((fx + 1) * (255 - fy)) >> 8;
    t.w[2] = ((256 - fx) * fy) >> 8;
    t.w[3] = 255 - t.w[0] - t.w[1] - t.w[2];
    t.x0 = Wrap(u >> 16, W);
    t.y0 = Wrap(v >> 16, H);
    return t;
}

// The neighbour of the last column or row is the first, so the blend runs on across the seam
// between repeats.
inline int32_t Next(int32_t p, int32_t n) { return p + 1 < n ? p + 1 : 0; }

// Walks the rectangle: for every pixel with a non-zero mask value calls
// paint(x, y, m, px, py) with the 16.16 pattern position.
template <class Paint>
void Walk(const NRECT& rect, const CImageTile8* mask, int32_t W, int32_t H, float dispW, float dispH,
          const TTextureFillParam& p, bool straight, Paint paint) {
    // A zoom of 0 or less would divide by zero or mirror the pattern, so nothing is painted.
    if (rect.width <= 0 || rect.height <= 0 || p.zoom <= 0) return;
    const double zoom = p.zoom;
    if (straight) {
        const double dw = dispW > 0 ? dispW : 1, dh = dispH > 0 ? dispH : 1;
        // At zoom 2 with equal sizes the step is 32768, so target pixels 0 and 1 read pattern
        // pixel 0, and 2 and 3 read pixel 1. W / dw corrects for a grid whose whole-pixel size
        // differs from its nominal one: 51 pixels standing for 50.5 are stepped slightly faster,
        // keeping the repeat at its nominal length.
        const int64_t stepX = int64_t(65536.0 / zoom * (W / dw));
        const int64_t stepY = int64_t(65536.0 / zoom * (H / dh));
        const int64_t oX = int64_t(p.patternOffsetX * p.scale * 65536.0);
        const int64_t oY = int64_t(p.patternOffsetY * p.scale * 65536.0);
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
            // Positions count from the target's origin and not from the rectangle, so neighbouring
            // rectangles filled separately join without a break in the pattern.
            const int64_t py = stepY * y + oY;
            int64_t px = stepX * rect.x + oX;
            for (int32_t x = rect.x; x < rect.x + rect.width; ++x, px += stepX) {
                const uint8_t m = mask ? mask->GetPixel(x + p.layerOffsetX, y + p.layerOffsetY) : 255;
                if (m) paint(x, y, m, px, py);
            }
            ReportProgressRatio(p.progress, y - rect.y, rect.height);
        }
        return;
    }
    // This is the inverse rotation, from target to pattern: one pixel right moves by (c, -s) /
    // zoom, one pixel down by (s, c) / zoom. The steps are cut to 1/65536 of a pixel and the error
    // adds up along the way, staying below 1/16 of a pixel over 4096 steps.
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    const double ux = c / zoom, uy = -s / zoom, vx = s / zoom, vy = c / zoom;
    const int64_t sux = int64_t(65536 * ux), suy = int64_t(65536 * uy);
    const int64_t svx = int64_t(65536 * vx), svy = int64_t(65536 * vy);
    const double oX = 65536.0 * p.scale * p.patternOffsetX, oY = 65536.0 * p.scale * p.patternOffsetY;
    int64_t rowX = int64_t((rect.x * ux + rect.y * vx) * 65536 + int64_t(oX));
    int64_t rowY = int64_t((rect.x * uy + rect.y * vy) * 65536 + int64_t(oY));
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y, rowX += svx, rowY += svy) {
        int64_t px = rowX, py = rowY;
        for (int32_t x = rect.x; x < rect.x + rect.width; ++x, px += sux, py += suy) {
            const uint8_t m = mask ? mask->GetPixel(x + p.layerOffsetX, y + p.layerOffsetY) : 255;
            if (m) paint(x, y, m, px, py);
        }
        ReportProgressRatio(p.progress, y - rect.y, rect.height);
    }
    (void)W;
    (void)H;
}

// Scale(200, 128) gives 100; 255 returns the coverage unchanged without multiplying.
inline uint8_t Scale(uint8_t coverage, int32_t d) { return d == 255 ? coverage : Mul255(coverage, uint32_t(d)); }

void PlotColour(CImageTile32* t, int32_t x, int32_t y, uint32_t colour, uint8_t coverage, bool protect) {
    if (protect)
        PlotTilePixelAlpha32(t, x, y, colour, coverage);
    else
        PlotTilePixelOnTransparent32(t, x, y, colour, coverage);
}

uint8_t Threshold(const TTextureDither& dither, int32_t x, int32_t y, uint8_t level) {
    return dither ? uint8_t(dither(x, y, level) ? 1 : 0) : uint8_t(level >= 128);
}

}  // namespace

// Colours are weighted by alpha as well as position, so transparent neighbours do not darken the
// result. Opaque red at weight 127 beside transparent pixels gives A = 255 x 127 = 32385: alpha
// 127, with red still 255. The largest sum, 255 x 255 x 255, fits in 32 bits.
uint32_t SampleTileWrapped32(const CImageTile32& pattern, int64_t u, int64_t v) {
    const int32_t W = SideW(pattern), H = SideH(pattern);
    const TWeights t = WeightsAt(u, v, W, H);
    const int32_t x1 = Next(t.x0, W), y1 = Next(t.y0, H);
    const uint32_t px[4] = {pattern.GetPixel(t.x0, t.y0), pattern.GetPixel(x1, t.y0), pattern.GetPixel(t.x0, y1),
                            pattern.GetPixel(x1, y1)};
    uint32_t A = 0, R = 0, G = 0, B = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t aw = (px[i] >> 24) * t.w[i];
        A += aw;
        R += ((px[i] >> 16) & 255) * aw;
        G += ((px[i] >> 8) & 255) * aw;
        B += (px[i] & 255) * aw;
    }
    // With no alpha in any weighted pixel there is no colour to average, and the divisions by A
    // below would fail.
    if (!A) return 0;
    return ((A / 255) << 24) | ((R / A) << 16) | ((G / A) << 8) | (B / A);
}

uint8_t SampleTileWrapped8(const CImageTile8& pattern, int64_t u, int64_t v) {
    const int32_t W = SideW(pattern), H = SideH(pattern);
    const TWeights t = WeightsAt(u, v, W, H);
    const int32_t x1 = Next(t.x0, W), y1 = Next(t.y0, H);
    const uint32_t sum = pattern.GetPixel(t.x0, t.y0) * t.w[0] + pattern.GetPixel(x1, t.y0) * t.w[1] +
                         pattern.GetPixel(t.x0, y1) * t.w[2] + pattern.GetPixel(x1, y1) * t.w[3];
    // Dividing by the sum of the weights keeps a flat area exact: four pixels of 200 give 200.
    return uint8_t(sum / 255);
}

// The result is a coverage of 0..255 and not a bit: each set pixel adds its weight, and four set
// pixels give 255.
uint8_t SampleTileWrapped1(const CImageTile1& pattern, int64_t u, int64_t v) {
    const int32_t W = SideW(pattern), H = SideH(pattern);
    const TWeights t = WeightsAt(u, v, W, H);
    const int32_t x1 = Next(t.x0, W), y1 = Next(t.y0, H);
    const uint32_t sum = (pattern.GetPixel(t.x0, t.y0) ? t.w[0] : 0) + (pattern.GetPixel(x1, t.y0) ? t.w[1] : 0) +
                         (pattern.GetPixel(t.x0, y1) ? t.w[2] : 0) + (pattern.GetPixel(x1, y1) ? t.w[3] : 0);
    return uint8_t(sum);
}

uint32_t HueShiftColour(uint32_t colour, double hue) {
    double h, l, s;
    if (!RgbToHls(colour, &h, &l, &s) || s == 0) return colour;
    // Reduced once here, so every channel's hue (up to h + 120) stays within one turn.
    double turned = std::fmod(h + hue, 360.0);
    // fmod keeps the sign of its first argument: hue 30 turned by -90 gives -60, which becomes
    // 300.
    if (turned < 0) turned += 360.0;
    uint32_t out = colour;
    return HlsToRgb(turned, l, s, &out) ? out : colour;
}

bool HueShiftNeedsWaitCursor(const CImageTile32& pattern, const TTextureFillParam& param) {
    return param.hue != 0 && int64_t(SideW(pattern)) * SideH(pattern) >= 65536;
}

// False also when the grid cannot be resized; the caller then turns the hue per target pixel, so
// the fill still comes out.
bool PrepareHueShiftedSource(CImageTile32* temp, const CImageTile32& pattern, const TTextureFillParam& param) {
    const int32_t W = SideW(pattern), H = SideH(pattern);
    if (param.hue == 0 || int64_t(W) * H >= 65536) return false;
    if (!temp->Resize(W, H)) return false;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t c = pattern.GetPixel(x, y);
            if (c) PlotTilePixelOnTransparent32(temp, x, y, HueShiftColour(c, param.hue), 255);
        }
    return true;
}

void FillTextureFrom32(CImageTile32* t32, CImageTile8* t8, CImageTile1* t1, const NRECT& rect, const CImageTile8* mask,
                       const CImageTile32& pattern, float dispW, float dispH, TTextureFillParam& p,
                       const TTextureDither& dither) {
    CImageTile32 shifted;
    const bool prepared = PrepareHueShiftedSource(&shifted, pattern, p);
    const CImageTile32& src = prepared ? shifted : pattern;
    // With a prepared source the bilinear sampler blends colours already turned; otherwise the
    // blended colour is turned, so the two ways can differ slightly between pixels.
    const bool hueEach = p.hue != 0 && !prepared;
    const int32_t W = SideW(src), H = SideH(src);
    // Interpolation takes the rotating walk even at angle 0; the straight walk serves
    // nearest-pixel reads.
    const bool straight = p.angle == 0 && !p.interpolate;
    const bool bilinear = !straight && p.interpolate;
    const int32_t d = p.density;
    Walk(rect, mask, W, H, dispW, dispH, p, straight, [&](int32_t x, int32_t y, uint8_t m, int64_t px, int64_t py) {
        uint32_t c = bilinear ? SampleTileWrapped32(src, px, py) : src.GetPixel(Wrap(px >> 16, W), Wrap(py >> 16, H));
        if (hueEach) c = HueShiftColour(c, p.hue);
        // For a 32-bit target the pattern's alpha stays in the colour, so coverage holds mask and
        // density alone. The other depths have no alpha to pass on, so it is multiplied into the
        // coverage.
        if (t32) {
            const uint8_t coverage = Scale(m, d);
            if (coverage && c) PlotColour(t32, x, y, c, coverage, p.protectAlpha);
        } else if (t8) {
            const uint8_t ink = uint8_t(255 - PixelLuminance(c));
            const uint8_t coverage = Scale(Scale(m, int32_t(c >> 24)), d);
            if (coverage) t8->BlendPixel(x, y, ink, coverage);
        } else if (t1) {
            const uint8_t ink = uint8_t(255 - PixelLuminance(c));
            const uint8_t coverage = Scale(Scale(m, int32_t(c >> 24)), d);
            // Coverage decides whether the pixel is touched, ink which bit it gets. A light opaque
            // pattern pixel can therefore clear a bit that was set.
            if (coverage >= 128) t1->SetPixel(x, y, Threshold(dither, x, y, ink));
        }
    });
}

void FillTextureFrom8(CImageTile32* t32, CImageTile8* t8, CImageTile1* t1, const NRECT& rect, const CImageTile8* mask,
                      const CImageTile8& pattern, float dispW, float dispH, TTextureFillParam& p,
                      const TTextureDither& dither) {
    const int32_t W = SideW(pattern), H = SideH(pattern);
    const bool straight = p.angle == 0 && !p.interpolate;
    const bool bilinear = !straight && p.interpolate;
    const int32_t d = p.density;
    Walk(rect, mask, W, H, dispW, dispH, p, straight, [&](int32_t x, int32_t y, uint8_t m, int64_t px, int64_t py) {
        const uint8_t s =
            bilinear ? SampleTileWrapped8(pattern, px, py) : pattern.GetPixel(Wrap(px >> 16, W), Wrap(py >> 16, H));
        // An 8-bit pattern value is a strength of black: value 128 at density 128 under a full
        // mask covers with 64.
        if (t32) {
            const uint8_t coverage = Scale(Scale(m, d), s);
            if (coverage) PlotColour(t32, x, y, 0xFF000000u, coverage, p.protectAlpha);
        } else if (t8) {
            const uint8_t coverage = Scale(Scale(m, s), d);
            if (coverage) t8->BlendPixel(x, y, 255, coverage);
        } else if (t1) {
            const uint8_t coverage = Scale(Scale(m, s), d);
            // Here the pattern strength itself is dithered, and bits are set but never cleared.
            if (Threshold(dither, x, y, coverage)) t1->SetPixel(x, y, 1);
        }
    });
}

void FillTextureFrom1(CImageTile32* t32, CImageTile8* t8, CImageTile1* t1, const NRECT& rect, const CImageTile8* mask,
                      const CImageTile1& pattern, float dispW, float dispH, TTextureFillParam& p) {
    // This changes the caller's settings, and the flag stays cleared after the call.
    if (t1) p.interpolate = false;
    const int32_t W = SideW(pattern), H = SideH(pattern);
    // Unlike the other two fills, an unturned bit pattern is read by nearest pixel even when
    // interpolation is asked for.
    const bool straight = p.angle == 0;
    const bool bilinear = !straight && p.interpolate;
    const int32_t d = p.density;
    Walk(rect, mask, W, H, dispW, dispH, p, straight, [&](int32_t x, int32_t y, uint8_t m, int64_t px, int64_t py) {
        uint8_t coverage = Scale(m, d);
        if (bilinear) {
            coverage = Scale(coverage, SampleTileWrapped1(pattern, px, py));
        } else if (!pattern.GetPixel(Wrap(px >> 16, W), Wrap(py >> 16, H))) {
            return;
        }
        if (t32) {
            if (coverage) PlotColour(t32, x, y, 0xFF000000u, coverage, p.protectAlpha);
        } else if (t8) {
            if (coverage) t8->BlendPixel(x, y, 255, coverage);
        } else if (t1) {
            // Density acts as a switch here: under a full mask 128 gives coverage 128 and sets the
            // bits, while 127 sets none.
            if (coverage >= 128) t1->SetPixel(x, y, 1);
        }
    });
}

// Both sides must be small for the higher counts: 20 x 20 repeats 16 times to 320 x 320, but 20 x
// 200 repeats 4 times to 80 x 800.
int32_t FillSourceRepeat(int32_t w, int32_t h) {
    if (w >= 128 && h >= 128) return 1;
    if (w < 32 && h < 32) return 16;
    if (w < 64 && h < 64) return 8;
    return 4;
}

namespace {

template <class TGrid, class TImage>
bool BuildRepeated(TGrid* grid, const TImage& image) {
    const int32_t w = image.width, h = image.height, n = FillSourceRepeat(w, h);
    if (!grid->Resize(w * n, h * n)) return false;
    // Zero pixels are skipped below, so earlier contents must go first or they would show through
    // the gaps.
    grid->DeleteTiles();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto v = image.GetPixel(x, y);
            if (!v) continue;
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j) grid->SetPixel(x + w * j, y + h * i, v);
        }
    return true;
}

}  // namespace

bool BuildFillSource32(CImageTile32* grid, const CImage32& image) { return BuildRepeated(grid, image); }
bool BuildFillSource8(CImageTile8* grid, const CImage8& image) { return BuildRepeated(grid, image); }
bool BuildFillSource1(CImageTile1* grid, const CImage1& image) { return BuildRepeated(grid, image); }

}  // namespace tavu
