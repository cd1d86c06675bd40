// Bounds and thumbnails of vector objects: the area an object covers and the object list's
// thumbnails.
#include <algorithm>
#include <cmath>

#include "image/safe_math.h"
#include "image/size_fit.h"
#include "vector/manga_vector.h"
#include "vector/object_raster_draw.h"
#include "vector/render_params.h"
#include "vector/resample_from_tiles.h"

namespace tavu {

namespace {

// Bounds are gathered in 64 bits and kept within +-2^29, so that coordinates and line widths of
// any size (scripts and files can set them) neither wrap nor overflow later edge arithmetic.
constexpr int64_t kBoundsLimit = int64_t(1) << 29;

struct TBoundsBuilder {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool any = false;

    void Add(int64_t x, int64_t y, int64_t w, int64_t h) {
        if (!any) {
            x0 = x, y0 = y, x1 = x + w, y1 = y + h;
            any = true;
            return;
        }
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x + w), y1 = std::max(y1, y + h);
    }
    // A point that is not a finite number has no place and adds nothing.
    void AddPoint(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        Add(Clamp(std::trunc(x)), Clamp(std::trunc(y)), 1, 1);
    }
    void Grow(int64_t dx, int64_t dy) {
        if (!any) return;
        x0 -= dx, x1 += dx, y0 -= dy, y1 += dy;
    }
    static int64_t Clamp(double v) {
        return int64_t(std::clamp(v, double(-kBoundsLimit), double(kBoundsLimit)));
    }
    static int64_t Clamp(int64_t v) { return std::clamp(v, -kBoundsLimit, kBoundsLimit); }
    NRECT Rect() const {
        if (!any) return NRECT();
        const int64_t l = Clamp(x0), t = Clamp(y0), r = Clamp(x1), b = Clamp(y1);
        return NRECT(int32_t(l), int32_t(t), int32_t(r - l), int32_t(b - t));
    }
};

}  // namespace

NRECT CMangaVector::GetBounds() const {
    TBoundsBuilder b;
    auto addRect = [&b](const NRECT& r, int64_t w, int64_t h) {
        // An empty rectangle (all four fields 0) adds nothing; one kept with negative sizes
        // covers the area on the other side of its corner.
        if (r.IsEmpty()) return;
        int64_t x = r.x, y = r.y;
        if (w < 0) x += w, w = -w;
        if (h < 0) y += h, h = -h;
        b.Add(x, y, w, h);
    };
    switch (prop.kind) {
        case 1:
        case 3:
        case 6:
        case 12:
        case 31:
            addRect(rect, rect.width, rect.height);
            break;
        case 11: {
            int32_t w = 0, h = 0;
            GetObjectRasterSize(*this, &w, &h);
            // Rounded up: a picture shown at a fractional size draws its last, partly covered
            // column and row too, and the bounds must hold everything drawn.
            NRECT r = rect;
            r.width = TruncToInt32(std::ceil(GetDisplayFactorX() * prop.repeatx * w));
            r.height = TruncToInt32(std::ceil(GetDisplayFactorY() * prop.repeaty * h));
            addRect(r, r.width, r.height);
            break;
        }
        case 2:
            for (const CVector2<double>& p : points) b.AddPoint(p.x, p.y);
            if (prop.round) b.Grow((b.x1 - b.x0) / 8, (b.y1 - b.y0) / 8);
            break;
        case 5:
        case 21:
            for (const CVector2<double>& p : points) b.AddPoint(p.x, p.y);
            if (prop.kind == 21) b.Grow(prop.lineWidth, prop.lineWidth);
            break;
        case 20:
            for (const CStrokePoint& p : strokePoints) b.AddPoint(p.x, p.y);
            b.Grow(prop.lineWidth, prop.lineWidth);
            break;
        case 30:
            if (owner) addRect(NRECT(0, 0, owner->width, owner->height), owner->width, owner->height);
            break;
        default:
            break;
    }
    NRECT r = b.Rect();
    if (r.IsEmpty()) r.Set(0, 0, 1, 1);
    if (r.width == 0) r.width = 1;
    if (r.height == 0) r.height = 1;
    return r;
}

void CMangaVector::GetCenter(double* x, double* y) const {
    const NRECT b = GetBounds();
    *x = double(b.x + b.width / 2);
    *y = double(b.y + b.height / 2);
}

void CMangaVector::ResetThumbnail() {
    NRECT fit(0, 0, 40, 40);
    if (prop.kind == 11 || prop.kind == 12) {
        int32_t w = 0, h = 0;
        GetObjectRasterSize(*this, &w, &h);
        FitSizeKeepAspect(40, 40, w, h, &fit);
    } else if (prop.kind == 30) {
        fit = prop.comicPage.open ? NRECT(0, 0, 40, 28) : NRECT(0, 0, 28, 40);
    } else {
        const NRECT b = GetBounds();
        FitSizeKeepAspect(40, 40, b.width, b.height, &fit);
    }
    thumbnail.Resize(fit.width, fit.height);
    thumbnailMask.Resize(fit.width, fit.height);
    thumbnail.Fill(0xffffffff);
    thumbnailMask.Fill(0);
}

void CMangaVector::DrawThumbnail(CImage32* image, CImage8* mask) const {
    if (!image || !mask || !image->pixels || !mask->pixels) return;
    if (prop.kind == 11 || prop.kind == 12) {
        switch (rasterDepth) {
            case 32:
                ResampleFromTiles32(image, tiles32, 1, nullptr);
                break;
            case 8:
                mask->ResampleFromRect(tiles8, 0, 0, int32_t(tiles8.width), int32_t(tiles8.height), 1,
                                       nullptr);
                break;
            case 1:
                ResampleFromTiles1(mask, tiles1, 1, nullptr);
                break;
            default:
                break;
        }
        return;
    }
    if (prop.kind == 30) {
        // A sketch of the page: the finished page and the drawing area, for each page of a spread.
        constexpr uint32_t black = 0xff000000;
        constexpr uint8_t opacity = 64;
        const int32_t w = image->width, h = image->height, half = w / 2;
        image->Fill(0xffffffff);
        if (prop.comicPage.open) {
            image->DrawRectOutline(3, 3, half - 6, h - 6, black, opacity);
            image->DrawRectOutline(6, 6, half - 12, h - 12, black, opacity);
            image->DrawRectOutline(half + 3, 3, half - 6, h - 6, black, opacity);
            image->DrawRectOutline(half + 6, 6, half - 12, h - 12, black, opacity);
            image->DrawLine(half, 0, half, h, black, opacity);
        } else {
            image->DrawRectOutline(4, 4, w - 8, h - 8, black, opacity);
            image->DrawRectOutline(8, 8, w - 16, h - 16, black, opacity);
        }
        return;
    }
    NRECT b = GetBounds();
    if (prop.kind != 31) b.Inflate(b.width / 8, b.height / 8);
    const double sx = double(image->width) / b.width, sy = double(image->height) / b.height;
    image->Fill(0);
    TRenderParams params;
    params.offsetX = -sx * b.x;
    params.offsetY = -sy * b.y;
    params.scaleX = sx;
    params.scaleY = sy;
    params.aaMode = 1;
    Render(image, params);
}

void CMangaVector::UpdateThumbnail() {
    DrawThumbnail(&thumbnail, &thumbnailMask);
}

}  // namespace tavu
