// The brush kinds that paint coverage and leave the colour to the composite: pen, eraser, edge
// brush, round brush (a bundle of bristles) and the dot pens. On 32-bit and 8-bit layers their
// dabs go into coverage buffers in canvas coordinates; on 1-bit layers the pen, eraser, round and
// dot kinds set or clear layer pixels at once.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "brush/manga_brush.h"
#include "image/blit_clip.h"
#include "image/plot_tile_pixel.h"
#include "image/random.h"
#include "image/random_unit.h"
#include "image/round_dab_stamp.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// A 1-bit dab straight into the layer: large hard dabs span by span when nothing else matters.
void StampLayer1(CImageTile1* layer, CImageTile8* mask, int32_t ox, int32_t oy, double x, double y, double r,
                 const TDabParam8& param) {
    // The fast stamp is kept to radii above 10 with neither mask nor dither; everything else goes
    // through the general one.
    if (r > 10.0 && !mask && !param.dither) {
        StampRoundDab1Fast(layer, nullptr, ox, oy, x, y, r, &param);
    } else {
        StampRoundDab1(layer, mask, ox, oy, x, y, r, &param);
    }
}

}  // namespace

// One dab of the pen or eraser. On a 1-bit layer it changes pixels at once; otherwise it adds to
// the coverage buffer of the layer's depth. False means there was no layer or buffer to draw into.
bool CMangaBrush::PenDab(const TBrushDrawInfo& info, const CBrushInfo& brush, const TDabStep& step) {
    const bool erase = kind == kKindErase;
    TDabParam8 param;
    param.opacity = step.alpha;
    param.antiAlias = info.antiAlias;
    param.grid = step.grid;
    param.dither = info.dither;
    if (depth == 1) {
        if (!layer1) return false;
        // A 1-bit pixel is set or cleared by this value, so a pen whose colour is not dark writes
        // 0, just as the eraser does.
        param.value = erase ? 0 : uint8_t(ColorIsDark(info.color));
        StampLayer1(layer1, mask1, layerOffsetX, layerOffsetY, step.x, step.y, step.r, param);
        return true;
    }
    CImageTile8* coverage = depth == 32 ? coverage32 : coverage8;
    CImageTile8* mask = depth == 32 ? mask32 : mask8;
    if (!coverage) return false;
    // Pen and eraser both write full coverage; the buffer itself does not tell them apart.
    param.value = 255;
    // Only an eraser with a soft edge turns maxMode off, and the same case turns `soft` on below.
    param.maxMode = erase ? !brush.softEdge : 1;
    param.soft = erase && brush.softEdge;
    // The coverage buffers are in canvas coordinates, so the layer offset goes into the position
    // and the offset arguments are 0. The 1-bit call above keeps the layer position and hands the
    // offset over separately.
    StampRoundDab8(coverage, mask, 0, 0, step.x + layerOffsetX, step.y + layerOffsetY, step.r, &param);
    return true;
}

// Two dabs on one centre, into two buffers: with r = 10 and edgeInner = 0.8 the radii are 10 and
// 8, leaving a band 2 wide that only the first buffer covers. Unlike the pen, it uses coverage
// buffers on 1-bit layers too. A missing buffer is skipped.
bool CMangaBrush::EdgeDab(const TBrushDrawInfo& info, const TDabStep& step) {
    CImageTile8* a = depth == 32 ? coverage32 : (depth == 8 ? coverage8 : coverage1);
    CImageTile8* b = depth == 32 ? coverage32b : (depth == 8 ? coverage8b : coverage1b);
    CImageTile8* mask = depth == 32 ? mask32 : (depth == 8 ? mask8 : mask1);
    TDabParam8 param;
    param.value = 255;
    param.opacity = step.alpha;
    param.maxMode = 1;
    param.antiAlias = info.antiAlias;
    param.grid = step.grid;
    param.dither = info.dither;
    const double x = step.x + layerOffsetX;
    const double y = step.y + layerOffsetY;
    if (a) StampRoundDab8(a, mask, 0, 0, x, y, step.r, &param);
    if (b) StampRoundDab8(b, mask, 0, 0, x, y, step.r * step.edgeInner, &param);
    return true;
}

// Draws the bundle as n small dabs placed by random numbers. The order and number of the draws are
// part of the look: an extra draw would shift every bristle after it.
bool CMangaBrush::RoundBristles(const TBrushDrawInfo& info, const CBrushInfo& brush, TDabStep& step) {
    const int32_t o1 = brush.options.values[1];
    const int32_t o2 = brush.options.values[2];
    const int32_t n = step.bristles;
    const double r = step.r;
    // The same sequence at every dab: each bristle keeps its place, size and opacity, and the
    // dense spacing draws it as a continuous streak.
    SeedRandom(strokeTime);
    double smallest = 0.0;
    CImageTile8* coverage = depth == 32 ? coverage32 : coverage8;
    CImageTile8* mask = depth == 32 ? mask32 : mask8;
    for (int32_t k = 0; k < n; ++k) {
        const double u1 = RandomUnit();
        double rho = 0.65 * RandomUnit();
        // The first third of the bristles may reach the full radius, the rest stay within 0.65 of
        // it: with n = 10 those are k = 0, 1 and 2.
        if (k < n / 3) rho += 0.35 * RandomUnit();
        double cx = step.x + rho * r * std::cos(2.0 * std::numbers::pi * u1);
        double cy = step.y + rho * r * std::sin(2.0 * std::numbers::pi * u1);
        // The size varies between 70 and 100 percent: o1 = 50 gives s from 0.7 to 1, so r = 60
        // makes bristles of radius 3.5 to 5. None goes below 1.5.
        const double s = o1 * 0.01 * 2.0 * (0.3 * RandomUnit() + 0.7);
        const double rd = std::max(r * s / 12.0, 1.5);
        if (k == 0 || rd < smallest) smallest = rd;
        if (depth == 1) {
            if (!layer1) continue;
            TDabParam8 param;
            param.value = uint8_t(ColorIsDark(info.color));
            param.opacity = step.alpha;
            param.grid = step.grid;
            param.dither = info.dither;
            if (rd > 10.0 && !mask1 && !info.dither) {
                StampRoundDab1Fast(layer1, nullptr, 0, 0, cx, cy, rd, &param);
            } else {
                StampRoundDab1(layer1, mask1, layerOffsetX, layerOffsetY, cx, cy, rd, &param);
            }
            continue;
        }
        // Only the coverage route gets here, so only it moves to canvas coordinates.
        cx += layerOffsetX;
        cy += layerOffsetY;
        double v = step.alpha;
        // o2 is the percentage of bristles that keep the full opacity: at 70, about three in ten
        // get a random fraction of it.
        if (RandomUnit() > o2 * 0.01) v = RandomUnit() * v;
        if (!coverage) continue;
        TDabParam8 param;
        param.value = 255;
        param.opacity = uint8_t(TruncToInt32(v));
        param.maxMode = 1;
        param.antiAlias = info.antiAlias;
        param.grid = TParam3(4, 1, 1);
        param.dither = info.dither;
        StampRoundDab8(coverage, mask, 0, 0, cx, cy, rd, &param);
    }
    // Hands the finest bristle's radius back to the caller in place of the bundle's. Without
    // bristles step.r stays as it was.
    if (n > 0) step.r = smallest;
    return true;
}

// Draws the stretch from point step.index to the next as squares of d x d pixels. It samples the
// line in twentieths of a pixel and keeps the hits in pixelLine, so a cell begun in one step can
// be finished in the next.
bool CMangaBrush::DotLineStep(CBrushStroke& stroke, const TBrushDrawInfo& info, const TDabStep& step, NRECT* box) {
    double x0, y0, x1, y1, pressure, length;
    stroke.InterpolateLinear(step.index, 0.0, &x0, &y0, &pressure, &length);
    stroke.InterpolateLinear(step.index + 1, 0.0, &x1, &y1, &pressure, &length);
    const int32_t d = std::max(1, stroke.GetBrushInfo() ? stroke.GetBrushInfo()->dotSize : 1);
    // Set before any return and before the layer offset is added, with a margin of 3: x from 10.2
    // to 14.9 gives left 7 and width 4 + 7 = 11.
    box->Set(TruncToInt32(std::min(x0, x1)) - 3, TruncToInt32(std::min(y0, y1)) - 3,
             TruncToInt32(std::fabs(x1 - x0)) + 7, TruncToInt32(std::fabs(y1 - y0)) + 7);

    CImageTile8* coverage = nullptr;
    CImageTile8* mask = nullptr;
    int32_t maskX = 0, maskY = 0, width = 0, height = 0;
    uint8_t level = 255;
    if (depth == 1) {
        if (!layer1) return true;
        // Here the line stays in layer coordinates and the offset is added only to look up the
        // mask; on the coverage route the line itself is shifted and maskX and maskY stay 0.
        mask = mask1;
        maskX = layerOffsetX;
        maskY = layerOffsetY;
        level = kind == kKindDotPen ? uint8_t(ColorIsDark(info.color)) : 0;
        width = int32_t(layer1->width);
        height = int32_t(layer1->height);
    } else {
        coverage = depth == 32 ? coverage32 : coverage8;
        mask = depth == 32 ? mask32 : mask8;
        if (!coverage) return true;
        x0 += layerOffsetX;
        x1 += layerOffsetX;
        y0 += layerOffsetY;
        y1 += layerOffsetY;
        width = int32_t(coverage->width);
        height = int32_t(coverage->height);
    }

    bool swapped = false, xMajor = true;
    if (!ClipLineToRect(&x0, &y0, &x1, &y1, NRECT(0, 0, width, height), &swapped, &xMajor)) return true;
    const double major0 = xMajor ? x0 : y0;
    const double major1 = xMajor ? x1 : y1;
    const double minor0 = xMajor ? y0 : x0;
    const double minor1 = xMajor ? y1 : x1;
    const double span = std::fabs(major1 - major0);
    // A line of no length has slope 0 and one sample, which avoids dividing by zero. The walk adds
    // to major0, so it needs the clipped line to run upward along its major axis.
    const double slope = span > 0.0 ? (minor1 - minor0) / (major1 - major0) : 0.0;
    // Twenty samples a pixel and one for the start: a span of 2.52 gives 50 + 1 = 51.
    const int32_t positions = TruncToInt32(span / 0.05) + 1;
    bool restart = step.newStroke;
    TPixelLineState& s = pixelLine;
    for (int32_t k = 0; k < positions; ++k) {
        const double major = major0 + k * 0.05;
        const double minor = minor0 + slope * (k * 0.05);
        const int32_t cell = TruncToInt32(major);
        // The part of the cell this sample falls in: 7.37 is cell 7, twentieth 7. The clamp keeps
        // rounding from leaving the 20 entries.
        const int32_t twentieth = std::clamp(TruncToInt32((major - cell) * 20.0), 0, 19);
        if (xMajor) {
            if (cell != s.column) {
                s.ClearHitsX();
                s.column = cell;
            }
            s.hitsX[twentieth] = 1;
        } else {
            if (cell != s.row) {
                s.ClearHitsY();
                s.row = cell;
            }
            s.hitsY[twentieth] = 1;
        }
        const int32_t px = xMajor ? cell : TruncToInt32(minor);
        const int32_t py = xMajor ? TruncToInt32(minor) : cell;
        // The first pixel of a stroke is drawn at once. Later ones wait until their cell has
        // enough hits, and the pixel drawn last is not repeated, which would blend it twice.
        if (!(restart || (s.EnoughHits() && (px != s.lastX || py != s.lastY)))) continue;
        for (int32_t j = 0; j < d; ++j) {
            for (int32_t i = 0; i < d; ++i) {
                int32_t opacity = 255;
                // Each pixel of the square has its own mask value; since opacity starts at 255,
                // the result is that value, and 0 leaves the pixel alone.
                if (mask) opacity = opacity * mask->GetPixel(px + i + maskX, py + j + maskY) / 255;
                if (opacity == 0) continue;
                if (depth == 1) {
                    layer1->BlendPixel(px + i, py + j, level, uint8_t(opacity));
                } else {
                    PlotTilePixelNormal8(coverage, px + i, py + j, level, uint8_t(opacity));
                }
            }
        }
        restart = false;
        // Recorded even when the mask hid the whole square, so the same pixel is not tried again
        // at the next sample.
        s.lastX = px;
        s.lastY = py;
    }
    return true;
}

}  // namespace tavu
