#include "vector/object_raster_draw.h"

#include <cmath>

#include "image/mip_level.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"
#include "image/tile_stretch.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

// floor to a pixel position, held inside the 32-bit range.
inline int32_t FloorPixel(double v) {
    return TruncToInt32(std::floor(v));
}

// The range of repetition indices whose cells, `step` apart from `origin`, can meet 0..extent:
// a huge repeat count from a file or a script costs only the cells that are seen. A step that is
// not a positive finite number leaves only the first cell.
void VisibleCells(double origin, double step, int32_t count, int32_t extent, int64_t* first, int64_t* end) {
    *first = 0;
    *end = count;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(origin)) {
        *end = count > 0 ? 1 : 0;
        return;
    }
    // Cell i covers [origin + i * step, origin + (i + 1) * step); one cell of slack on each side
    // keeps rounding at the ends from dropping a cell that shows a pixel.
    const double lo = std::floor(-origin / step) - 1;
    const double hi = std::ceil((extent - origin) / step) + 1;
    if (lo > 0) *first = lo >= count ? count : int64_t(lo);
    if (hi < count) *end = hi <= 0 ? 0 : int64_t(hi);
}

// One depth's way of drawing: a same-scale blit of a level and a scaled blit of a level.
template <class TLevel, class TSame, class TScaled>
void DrawCells(CImage32* target, const TBltInfo32& blit, double x0, double y0, int32_t rx, int32_t ry,
               TLevel* level, double residual, TSame same, TScaled scaled) {
    const double lw = level->width, lh = level->height;
    if (residual == 1.0) {
        same(blit, target, FloorPixel(x0 + lw * rx), FloorPixel(y0 + lh * ry), level);
    } else {
        scaled(blit, target, std::floor(x0 + lw * residual * rx), std::floor(y0 + lh * residual * ry),
               lw * residual, lh * residual, level, 0.0, 0.0, lw, lh);
    }
}

}  // namespace

bool GetObjectRasterSize(const CMangaVector& object, int32_t* w, int32_t* h) {
    switch (object.rasterDepth) {
        case 32:
            *w = int32_t(object.tiles32.width), *h = int32_t(object.tiles32.height);
            return true;
        case 8:
            *w = int32_t(object.tiles8.width), *h = int32_t(object.tiles8.height);
            return true;
        case 1:
            *w = int32_t(object.tiles1.width), *h = int32_t(object.tiles1.height);
            return true;
        default:
            *w = *h = 0;
            return false;
    }
}

void DrawObjectRaster(CImage32* target, const CMangaVector& object, const TRenderParams& params,
                      double drawn[4]) {
    const TMangaVectorProp& prop = object.prop;
    TBltInfo32 blit;
    blit.mode = 25;
    blit.opacity = prop.alpha;
    if (object.rasterDepth == 8 || object.rasterDepth == 1) blit.color = prop.color;

    int32_t repeatX = 1, repeatY = 1;
    if (prop.kind == TMangaVectorProp::kImage) {
        repeatX = prop.repeatx < 1 ? 1 : prop.repeatx;
        repeatY = prop.repeaty < 1 ? 1 : prop.repeaty;
    }
    const double X0 = (object.rect.x + params.moveX) * params.scaleX + params.offsetX;
    const double Y0 = (object.rect.y + params.moveY) * params.scaleY + params.offsetY;
    // Images are shown at the document's resolution; texts are laid out in its pixels already.
    const bool image = prop.kind == TMangaVectorProp::kImage;
    const double zx = image ? object.GetDisplayFactorX() : prop.zoomx;
    const double zy = image ? object.GetDisplayFactorY() : prop.zoomy;
    const double ex = zx * params.scaleX, ey = zy * params.scaleY;
    int32_t srcW = 0, srcH = 0;
    const bool hasRaster = GetObjectRasterSize(object, &srcW, &srcH);

    drawn[0] = X0;
    drawn[1] = Y0;
    drawn[2] = srcW * ex;
    drawn[3] = srcH * ey;
    if (!hasRaster) return;

    double levelScale = 1.0, residual = 1.0;
    const int level = SelectMipLevel(ex, &levelScale, &residual);
    // The row buffers of the grids are scratch space of every read; drawing changes no pixel of
    // the object.
    CMangaVector& raster = const_cast<CMangaVector&>(object);

    // The size of one cell in target pixels decides which cells can be seen.
    double cellW = srcW * ex, cellH = srcH * ey;
    auto levelSize = [&](int32_t w, int32_t h) {
        cellW = residual == 1.0 ? double(w) : w * residual;
        cellH = residual == 1.0 ? double(h) : h * residual;
    };
    CImageTile32* level32 = nullptr;
    CImageTile8* level8 = nullptr;
    if (object.rasterDepth == 32 && level >= 0) {
        level32 = level == 0 ? &raster.tiles32 : raster.mipmap32.levels[level];
        if (level32) levelSize(int32_t(level32->width), int32_t(level32->height));
    } else if (object.rasterDepth == 8 && level >= 0) {
        level8 = level == 0 ? &raster.tiles8 : raster.mipmap8.levels[level];
        if (level8) levelSize(int32_t(level8->width), int32_t(level8->height));
    } else if (object.rasterDepth == 1 && level >= 1) {
        // Level 0 of a 1-bit raster is the bit grid itself, always drawn scaled.
        level8 = raster.mipmap1.levels[level];
        if (level8) levelSize(int32_t(level8->width), int32_t(level8->height));
    }

    int64_t rxFirst, rxEnd, ryFirst, ryEnd;
    VisibleCells(X0, cellW, repeatX, target->width, &rxFirst, &rxEnd);
    VisibleCells(Y0, cellH, repeatY, target->height, &ryFirst, &ryEnd);
    for (int64_t ry = ryFirst; ry < ryEnd; ++ry) {
        for (int64_t rx = rxFirst; rx < rxEnd; ++rx) {
            const int32_t cx = int32_t(rx), cy = int32_t(ry);
            if (level32) {
                DrawCells(target, blit, X0, Y0, cx, cy, level32, residual, BltTile32ToImage32,
                          BltTilesScaled32);
            } else if (level8) {
                DrawCells(target, blit, X0, Y0, cx, cy, level8, residual, BltTile8ToImage32, BltTilesScaled8);
            } else {
                const double dx = std::floor(X0 + srcW * ex * cx), dy = std::floor(Y0 + srcH * ey * cy);
                const double dw = srcW * ex, dh = srcH * ey;
                // Scales of 1/128 and below, and 1-bit rasters from 1/2 up, draw the full raster.
                if (object.rasterDepth == 32)
                    BltTilesScaled32(blit, target, dx, dy, dw, dh, &raster.tiles32, 0, 0, srcW, srcH);
                else if (object.rasterDepth == 8)
                    BltTilesScaled8(blit, target, dx, dy, dw, dh, &raster.tiles8, 0, 0, srcW, srcH);
                else
                    BltTilesScaled1(blit, target, dx, dy, dw, dh, &raster.tiles1, 0, 0, srcW, srcH);
            }
        }
    }
}

}  // namespace tavu
