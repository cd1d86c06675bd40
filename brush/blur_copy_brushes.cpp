// The blur brush softens the layer under the stroke: its dabs gather coverage, and the composite
// lays the blurred stroke-start picture over the layer by that coverage, so one stroke never blurs
// its own result twice. The copy brush paints pixels taken from a fixed offset of the same layer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "brush/manga_brush.h"
#include "filters/gaussian_blur_tiles32.h"
#include "filters/gaussian_blur_tiles8.h"
#include "image/blend_table.h"
#include "image/noise_image.h"
#include "image/plot_tile_pixel.h"
#include "image/rect_subtract.h"
#include "image/round_dab_coverage.h"
#include "image/round_dab_stamp.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"

namespace tavu {

namespace {

// Weighs b and d by h out of 255 and divides by 255 with shifts, rounding down. The added 1 makes
// the ends exact: h = 0 gives b and h = 255 gives d. With b = 0, d = 255, h = 128 the sum 32641
// gives 128.
uint32_t MixByCoverage(uint32_t b, uint32_t d, uint32_t h) {
    const uint32_t v = b * (255u - h) + d * h + 1;
    return (v + (v >> 8)) >> 8;
}

// Blurred pixels in place of the stroke-start pixels, by the coverage.
void CompositeBlurStroke32(CImageTile32* layer, CImageTile32* backup, CImageTile32* blur, CImageTile8* coverage,
                           const NRECT& rc, int32_t ox, int32_t oy) {
    // Each pixel is worked out from the stroke-start copy and its blur, not from the layer, so
    // compositing an area again as coverage grows does not pile up.
    for (int32_t y = rc.y; y < rc.Bottom(); ++y) {
        for (int32_t x = rc.x; x < rc.Right(); ++x) {
            // The rectangle may reach over the layer's edge; such pixels are left out.
            if (!layer->IsInside(x, y)) continue;
            const uint32_t h = coverage->GetPixel(x + ox, y + oy);
            const uint32_t b = backup->GetPixel(x, y);
            const uint32_t d = blur->GetPixel(x, y);
            uint32_t out = 0;
            // Alpha is mixed like the colour channels, one byte at a time.
            for (int shift = 0; shift < 32; shift += 8)
                out |= MixByCoverage((b >> shift) & 0xFFu, (d >> shift) & 0xFFu, h) << shift;
            layer->SetPixel(x, y, out);
        }
    }
}

// The same rule as for 32 bits with a single channel.
void CompositeBlurStroke8(CImageTile8* layer, CImageTile8* backup, CImageTile8* blur, CImageTile8* coverage,
                          const NRECT& rc, int32_t ox, int32_t oy) {
    for (int32_t y = rc.y; y < rc.Bottom(); ++y) {
        for (int32_t x = rc.x; x < rc.Right(); ++x) {
            if (!layer->IsInside(x, y)) continue;
            const uint32_t h = coverage->GetPixel(x + ox, y + oy);
            layer->SetPixel(x, y, uint8_t(MixByCoverage(backup->GetPixel(x, y), blur->GetPixel(x, y), h)));
        }
    }
}

// Copies a rectangle to the same place in another grid. The overload for 8-bit grids lets
// BlurPieces serve both depths.
void CopyTileRect(CImageTile32* dst, CImageTile32* src, const NRECT& r) {
    TBltInfo32 copy;
    BltTileRect32ToTile32(dst, copy, r.x, r.y, src, r.x, r.y, r.width, r.height);
}

void CopyTileRect(CImageTile8* dst, CImageTile8* src, const NRECT& r) {
    TBltInfo8 copy;
    BltTileRect8ToTile8(dst, copy, r.x, r.y, src, r.x, r.y, r.width, r.height);
}

// Fills the blur buffer over the given pieces of the changed rectangle from the stroke-start copy,
// each blurred with a margin so that the Gaussian sees real neighbours.
template <class TTiles, class TBlur>
void BlurPieces(TTiles* backup, TTiles* blur, const std::vector<NRECT>& pieces, double sigma, TBlur blurTiles) {
    // Three sigmas hold nearly all of a Gaussian's weight: sigma 2 gives a margin of 8 pixels.
    const int32_t margin = TruncToInt32(3.0 * sigma + 2.0);
    for (const NRECT& piece : pieces) {
        if (piece.width <= 0 || piece.height <= 0) continue;
        NRECT grown = piece;
        grown.Inflate(margin, margin);
        TTiles temp;
        // As large as the whole grid, so that one set of coordinates serves the copy, the blur and
        // the copy back.
        temp.Resize(int32_t(backup->width), int32_t(backup->height));
        CopyTileRect(&temp, backup, grown);
        TFilterTarget target;
        target.rect = grown;
        blurTiles(target, temp, &temp, sigma);
        // Only the piece itself is kept: pixels in the margin were blurred without all their
        // neighbours. As every piece starts from the same backup, neighbouring pieces meet without
        // a seam.
        CopyTileRect(blur, &temp, piece);
    }
}

// A copy dab straight into the grid that is also its source: every pixel of the disc is
// repainted from the pixel (dx, dy) away, wrapped into the grid, with the dab's weight.
template <class TTiles, class TPlot>
void DrawCopyDab(TTiles* grid, CImageTile8* mask, int32_t ox, int32_t oy, double x, double y, double r,
                 int32_t dx, int32_t dy, const TDabParam8& p, TPlot plot) {
    // The source is read from the live grid, so a pixel painted earlier in the dab can be copied
    // on: with dx = -3, pixel 10 takes what pixel 7 has just become.
    CRoundDabCoverage cover;
    if (!cover.Setup(x, y, r, p.grid, int32_t(grid->width), int32_t(grid->height))) return;
    std::vector<int32_t> falloff;
    if (p.soft) BuildSoftDabTable(r, p.opacity, p.hardness, &falloff);
    const int32_t* distance = GetBltTable().distanceTable;
    // Distances are fixed point with 65536 to the pixel, and the dab ends one pixel beyond its
    // radius: r = 3 gives 4 x 65536 = 262144. The falloff table is read with four entries to the
    // pixel, so that limit is entry 16.
    const int64_t limit = int64_t(TruncToInt32((r + 1.0) * 256.0)) * 256;
    const int32_t w = int32_t(grid->width), h = int32_t(grid->height);
    for (int32_t py = cover.top; py < cover.bottom; ++py) {
        cover.BeginRow(py);
        for (int32_t px = cover.left; px < cover.right; ++px) {
            // A count of 0 skips the pixel and 4 takes the full weight; anything between needs the
            // coverage worked out below. A small disc goes that way for all its pixels.
            int32_t k = cover.small ? 1 : cover.CornerCount(px);
            if (k == 0) continue;
            int32_t v = p.opacity;
            if (p.soft) {
                const int64_t e = distance[std::abs(py - cover.centreY) * 512 + std::abs(px - cover.centreX)];
                if (e > limit) continue;
                v = falloff[size_t(e >> 14)];
                if (v == 0) continue;
                // The falloff already shapes a soft dab's edge, so coverage is not applied on top,
                // except for a small disc.
                k = cover.small ? 1 : 4;
            }
            if (p.dither) {
                // Dithering turns strength into density: a pixel is painted at full strength or
                // left alone, as its noise value decides.
                if (v < GetNoisePixel(px, py)) continue;
                v = 255;
            }
            int32_t weight;
            if (k == 4) {
                weight = v;
            } else {
                int32_t c = cover.Coverage(px);
                if (!p.antiAlias) {
                    // Without antialiasing a pixel at least half covered counts as whole and the
                    // others are dropped.
                    if (c < 128) continue;
                    c = 255;
                }
                weight = c * v / 255;
            }
            if (mask) weight = mask->GetPixel(px + ox, py + oy) * weight / 255;
            // The remainder of a negative number is negative in C++, hence the second step: px = 5
            // and dx = -20 in a width of 100 give -15, then 85.
            const int32_t sx = ((px + dx) % w + w) % w;
            const int32_t sy = ((py + dy) % h + h) % h;
            plot(px, py, grid->GetPixel(sx, sy), uint8_t(weight * v / 255));
        }
    }
}

}  // namespace

// Only gathers coverage and leaves the layer to BlurComposite. Other depths than 32 and 8 are
// refused.
bool CMangaBrush::BlurDab(const TBrushDrawInfo& info, const TDabStep& step) {
    if (depth != 32 && depth != 8) return false;
    CImageTile8* coverage = depth == 32 ? coverage32 : coverage8;
    if (!coverage) return false;
    TDabParam8 param;
    param.value = 255;
    param.opacity = step.alpha;
    param.grid = TParam3(3, 1, 1);
    param.antiAlias = info.antiAlias;
    param.soft = 1;
    // The position already carries the layer offset, as coverage and mask share one coordinate
    // system, so the mask's own offset is zero.
    StampRoundDab8(coverage, depth == 32 ? mask32 : mask8, 0, 0, step.x + layerOffsetX, step.y + layerOffsetY,
                   step.r, &param);
    return true;
}

void CMangaBrush::BlurComposite(const CBrushInfo& brush, const NRECT& rc, double R) {
    // The option is a percentage between a weak and a strong blur: at R = 96 sigma is 3 for 0, 9.5
    // for 50 and 16 for 100.
    const double sigma = R / 32.0 + (R / 6.0 - R / 32.0) * brush.options.values[0] * 0.01;
    // Only what the previous call's rectangle did not cover is blurred anew; a call over the same
    // rectangle as the previous one shows no new blur.
    std::vector<NRECT> pieces;
    int32_t code = 0;
    if (!SubtractRect(rc, strokeRect, &pieces, &code)) return;
    if (depth == 32 && layer32 && backup32 && blur32 && coverage32) {
        // The new pieces have to be blurred before the composite, which covers all of rc. For the
        // rest of rc it relies on the blur buffer still holding what earlier calls put there.
        BlurPieces(backup32, blur32, pieces, sigma, GaussianBlurTiles32);
        CompositeBlurStroke32(layer32, backup32, blur32, coverage32, rc, layerOffsetX, layerOffsetY);
    } else if (depth == 8 && layer8 && backup8 && blur8 && coverage8) {
        BlurPieces(backup8, blur8, pieces, sigma, GaussianBlurTiles8);
        CompositeBlurStroke8(layer8, backup8, blur8, coverage8, rc, layerOffsetX, layerOffsetY);
    }
}

}  // namespace tavu

namespace tavu {

// At 32 bits the dab only adds coverage, and CompositeCopyStroke32 does the copying later. At 8
// and 1 bits the pixels are copied into the layer at once.
bool CMangaBrush::CopyDab(const TBrushDrawInfo& info, const CBrushInfo& brush, const TDabStep& step) {
    TDabParam8 param;
    param.opacity = step.alpha;
    param.antiAlias = info.antiAlias;
    param.soft = brush.softEdge;
    param.dither = info.dither;
    if (depth == 32) {
        if (!coverage32) return false;
        param.value = 255;
        param.grid = step.grid;
        StampRoundDab8(coverage32, mask32, 0, 0, step.x + layerOffsetX, step.y + layerOffsetY, step.r, &param);
        return true;
    }
    param.grid = TParam3(4, 1, 1);
    // The offset points from the painted pixel to its source: with 30 and 0, pixel 10 is painted
    // from pixel 40 of its row.
    const int32_t dx = brush.textureOffsetX;
    const int32_t dy = brush.textureOffsetY;
    if (depth == 8 && layer8) {
        DrawCopyDab8(layer8, mask8, layerOffsetX, layerOffsetY, step.x, step.y, step.r, dx, dy, param);
    } else if (depth == 1 && layer1) {
        DrawCopyDab1(layer1, mask1, layerOffsetX, layerOffsetY, step.x, step.y, step.r, dx, dy, param);
    }
    return true;
}

// Blends the source value over the pixel by the dab's weight; a null layer draws nothing.
void DrawCopyDab8(CImageTile8* layer, CImageTile8* mask, int32_t ox, int32_t oy, double x, double y, double r,
                  int32_t dx, int32_t dy, const TDabParam8& param) {
    if (!layer) return;
    DrawCopyDab(layer, mask, ox, oy, x, y, r, dx, dy, param, [layer](int32_t px, int32_t py, uint8_t v, uint8_t a) {
        PlotTilePixelNormal8(layer, px, py, v, a);
    });
}

void DrawCopyDab1(CImageTile1* layer, CImageTile8* mask, int32_t ox, int32_t oy, double x, double y, double r,
                  int32_t dx, int32_t dy, const TDabParam8& param) {
    if (!layer) return;
    DrawCopyDab(layer, mask, ox, oy, x, y, r, dx, dy, param, [layer](int32_t px, int32_t py, uint8_t v, uint8_t a) {
        // One bit cannot be blended, so a weight of 128 or more takes over the source bit, set or
        // clear, and 127 leaves the pixel as it was.
        if (a >= 128) layer->SetPixel(px, py, v);
    });
}

// Paints the covered pixels of rc from the stroke-start copy, so what the stroke itself has
// painted is not copied again. Needs the layer, the copy and the coverage, and does nothing if one
// is missing.
void CMangaBrush::CompositeCopyStroke32(const CBrushInfo& brush, const NRECT& rc) {
    if (!layer32 || !backup32 || !coverage32) return;
    for (int32_t y = rc.y; y < rc.Bottom(); ++y) {
        for (int32_t x = rc.x; x < rc.Right(); ++x) {
            // Coverage is kept in coordinates shifted by the layer offset, while layer and backup
            // use the layer's own.
            const uint8_t c = coverage32->GetPixel(x + layerOffsetX, y + layerOffsetY);
            if (c == 0) continue;
            const uint32_t s = backup32->GetPixel(x + brush.textureOffsetX, y + brush.textureOffsetY);
            PlotTilePixelOnTransparent32(layer32, x, y, s, c);
        }
    }
}

}  // namespace tavu
