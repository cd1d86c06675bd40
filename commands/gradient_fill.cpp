/*
 * Paints a gradient pixel by pixel into 32-, 8- or 1-bit tile grids. Each fill builds a TGradient
 * from the two end points; Walk then visits the rectangle row by row, reads the coverage from the
 * selection, turns the position into u and hands both to the writer lambda for that depth.
 * Protecting alpha first narrows the rectangle and then picks a different plot function. The 1-bit
 * fill takes its dither as an argument, so the one kept in g_dither takes effect only when a
 * caller fetches it and passes it on.
 */
#include "commands/gradient_fill.h"

#include <cmath>

#include "filters/dither.h"
#include "image/blend_pixel.h"
#include "image/plot_tile_pixel.h"

namespace tavu {

namespace {

// Empty until SetGradientDither installs a function, and empty again once that is given nullptr.
TGradientDither g_dither;

// The parameter calculator for one gradient: u of a pixel.
struct TGradient {
    int32_t x0, y0;
    // Squared distance between the end points; 0 marks a gradient that Walk refuses.
    int64_t l2;
    double l;
    // Linear type only, scaled by 65536: a * x + b * y + c is about 0 at the start and about 65536
    // at the end.
    int64_t a = 0, b = 0, c = 0;
    uint8_t type, wrap;

    TGradient(int32_t sx, int32_t sy, int32_t ex, int32_t ey, uint8_t t, uint8_t w) : x0(sx), y0(sy), type(t), wrap(w) {
        // Widened before subtracting, because the difference of two int32_t values may not fit in
        // one.
        const int64_t dx = int64_t(ex) - sx, dy = int64_t(ey) - sy;
        l2 = dx * dx + dy * dy;
        l = std::sqrt(double(l2));
        // Equal end points have no direction, and the divisions by l below would be by zero.
        if (l2 == 0) return;
        const double angle = std::atan2(double(dy), double(dx));
        const double cs = std::cos(angle), sn = std::sin(angle);
        a = int64_t(65536 * cs / l);
        b = int64_t(65536 * sn / l);
        c = int64_t(-65536 * (sx * cs + sy * sn) / l);
    }

    // Needs l2 to be nonzero, since the circles divide by it or by l; Walk checks this before the
    // first call.
    int32_t U(int32_t x, int32_t y) const {
        int64_t u;
        if (type == kGradLinear) {
            // From (100, 0) to (200, 0), a is 655 and c is -65536, so x = 150 gives 32714 >> 8 =
            // 127 and x = 250 gives 383.
            int64_t t = (a * x + b * y + c) >> 8;
            if (wrap == kGradClamp) {
                u = t < 0 ? 0 : t > 254 ? 255 : t;
            } else if (wrap == kGradRepeat) {
                // The mask also carries the ramp on before the start: x = 50 in the example above
                // gives t = -129, and -129 & 255 is 127.
                u = t & 255;
            } else {
                // The ramp is symmetric about the start, so the sign is dropped; odd periods then
                // run backwards. An n of 485 lies in period 1 at 229 and gives 26.
                const int64_t n = t < 0 ? -t : t;
                u = n & 255;
                if ((n / 256) & 1) u = 255 - u;
            }
            return int32_t(u);
        }
        const int64_t dx = int64_t(x) - x0, dy = int64_t(y) - y0, d2 = dx * dx + dy * dy;
        if (wrap == kGradClamp) {
            // Squares are compared without a root, so half the radius gives 255 / 4 = 63, not 127.
            // The test for d2 >= l2 keeps the quotient below 255.
            u = d2 >= l2 ? 255 : 255 * d2 / l2;
        } else {
            // Here u follows the plain distance: half the radius gives 127, and values above 255
            // are left for the wrap below.
            u = d2 == 0 ? 0 : int64_t(255 * std::sqrt(double(d2)) / l);
            if (wrap == kGradRepeat)
                u &= 255;
            else
                u = ((u / 256) & 1) ? 255 - (u & 255) : (u & 255);
        }
        // Inverted after wrapping, so in clamp mode the centre gets 255 and everything from the
        // radius outward gets 0.
        if (type == kGradCircleInverted) u = 255 - u;
        return int32_t(u);
    }
};

// The shared loop: plot(x, y, u, coverage) for every covered pixel of the rectangle.
template <class Plot>
bool Walk(const NRECT& r, CImageTile8* selection, int32_t offsetX, int32_t offsetY, const TGradient& g,
          uint8_t minCoverage, TProgressCallback progress, Plot plot) {
    // Refused before any pixel is touched or progress is reported.
    if (g.l2 == 0) return false;
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            const uint8_t coverage = selection ? selection->GetPixel(x + offsetX, y + offsetY) : 255;
            // Callers pass 1 to take any coverage, or 128 where a pixel can only be on or off.
            if (coverage == 0 || coverage < minCoverage) continue;
            plot(x, y, g.U(x, y), coverage);
        }
        // Reported after each finished row, so a stop leaves whole rows painted; a stop at the
        // last row still returns false.
        if (!ReportProgressRatio(progress, y - r.y + 1, r.height)) return false;
    }
    return true;
}

template <class Grid>
NRECT ProtectedRect(const Grid* target, NRECT r, bool protect) {
    // Without protection the rectangle passes unchanged, and the fill may reach areas that have no
    // tiles yet.
    if (!protect) return r;
    NRECT out;
    out.Intersect(r, target->GetTileBounds());
    return out;
}

}  // namespace

void PlotTilePixelExisting8(CImageTile8* grid, int32_t x, int32_t y, uint8_t value, uint8_t opacity) {
    // The bounds are tested before the tile lookup. Tiles are 128 pixels wide, hence the shift by
    // 7: x = 130 is in column 1.
    if (!grid->IsInside(x, y) || !grid->GetTile(x >> 7, y >> 7)) return;
    PlotTilePixelNormal8(grid, x, y, value, opacity);
}

bool GradientFill32(CImageTile32* target, CImageTile8* selection, const NRECT& rect, int32_t x0, int32_t y0,
                    uint32_t fore, int32_t x1, int32_t y1, uint32_t back, int32_t offsetX, int32_t offsetY,
                    uint8_t type, uint8_t wrap, uint8_t fill, bool protectAlpha, TProgressCallback progress) {
    const TGradient g(x0, y0, x1, y1, type, wrap);
    const NRECT r = ProtectedRect(target, rect, protectAlpha);
    return Walk(r, selection, offsetX, offsetY, g, 1, progress, [&](int32_t x, int32_t y, int32_t u, uint8_t cov) {
        uint32_t colour;
        uint8_t opacity = cov;
        if (fill == kGradForeToBack) {
            const auto mix = [&](int shift) {
                // The weights u + 1 and 255 - u add up to 256, so the shift replaces a division.
                // At u = 255 the background comes out exactly; at u = 0 white over black gives 255
                // * 255 >> 8 = 254.
                return ((((back >> shift) & 255) * uint32_t(u + 1) + ((fore >> shift) & 255) * uint32_t(255 - u)) >> 8) << shift;
            };
            // The alpha comes from the foreground alone; that of the background is ignored.
            colour = (fore & 0xff000000u) | mix(16) | mix(8) | mix(0);
        } else {
            colour = fore;
            opacity = uint8_t(cov * (255 - u) / 255);
            // Nothing is plotted where the foreground has faded out entirely.
            if (!opacity) return;
        }
        if (protectAlpha)
            PlotTilePixelAlpha32(target, x, y, colour, opacity);
        else
            PlotTilePixelOnTransparent32(target, x, y, colour, opacity);
    });
}

bool GradientFill8(CImageTile8* target, CImageTile8* selection, const NRECT& rect, int32_t x0, int32_t y0,
                   uint8_t foreInk, int32_t x1, int32_t y1, uint8_t backInk, int32_t offsetX, int32_t offsetY,
                   uint8_t type, uint8_t wrap, uint8_t fill, bool protectAlpha, TProgressCallback progress) {
    const TGradient g(x0, y0, x1, y1, type, wrap);
    const NRECT r = ProtectedRect(target, rect, protectAlpha);
    return Walk(r, selection, offsetX, offsetY, g, 1, progress, [&](int32_t x, int32_t y, int32_t u, uint8_t cov) {
        uint8_t value = foreInk, opacity = cov;
        if (fill == kGradForeToBack) {
            // Dividing by 255 makes both ends exact, unlike the shift in the 32-bit blend.
            value = uint8_t((backInk * u + foreInk * (255 - u)) / 255);
        } else {
            opacity = uint8_t(cov * (255 - u) / 255);
            if (!opacity) return;
        }
        if (protectAlpha)
            PlotTilePixelExisting8(target, x, y, value, opacity);
        else
            PlotTilePixelNormal8(target, x, y, value, opacity);
    });
}

bool GradientFill1(CImageTile1* target, CImageTile8* selection, const NRECT& rect, int32_t x0, int32_t y0,
                   uint8_t foreInk, int32_t x1, int32_t y1, uint8_t backInk, int32_t offsetX, int32_t offsetY,
                   uint8_t type, uint8_t wrap, uint8_t fill, const TGradientDither& dither,
                   TProgressCallback progress) {
    const TGradient g(x0, y0, x1, y1, type, wrap);
    const auto threshold = [&](int32_t x, int32_t y, int32_t level) -> uint8_t {
        return dither ? dither(x, y, uint8_t(level)) : uint8_t(level >= 128);
    };
    // Coverage only decides whether a pixel is written, so the writer ignores its value.
    return Walk(rect, selection, offsetX, offsetY, g, 128, progress, [&](int32_t x, int32_t y, int32_t u, uint8_t) {
        uint8_t bit;
        // Fore to back overwrites the old bit, while the foreground-only branch ORs into it and so
        // never clears one. With ink 255 fading to 0, u = 127 gives level 128, which sets the bit
        // without a dither.
        if (fill == kGradForeToBack)
            bit = threshold(x, y, foreInk + (int32_t(backInk) - foreInk) * u / 255);
        else
            bit = target->GetPixel(x, y) | threshold(x, y, (255 - u) * foreInk / 255);
        target->SetPixel(x, y, bit);
    });
}

void SetGradientDither(TGradientDither dither) {
    g_dither = std::move(dither);
}

const TGradientDither& GetGradientDither() {
    return g_dither;
}

// Returns a copy built at the time of the call; an installed dither wins over the settings.
TGradientDither GetGradientDither(const CMangaSystem* settings) {
    return g_dither ? g_dither : TGradientDither(DitherFunction(settings));
}

}  // namespace tavu
