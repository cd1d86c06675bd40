#include "vector/render_to_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/row_kernel1.h"
#include "image/row_kernel8.h"
#include "image/safe_math.h"
#include "vector/manga_vector.h"
#include "vector/object_geometry.h"
#include "vector/object_raster_draw.h"

namespace tavu {

namespace {

using K = TMangaVectorProp;

constexpr int32_t kBandRows = 256;
constexpr int32_t kTile = 128;
// Anti-aliased edges and whole-pixel rounding of rectangles reach at most this far beyond the
// exact outline.
constexpr int64_t kEdgeSlack = 2;

// An image that has a size but no pixels: the outline geometry reads only the target's size, so
// an object's extent in the whole grid is found without a grid-sized image.
class CSizeOnlyImage : public CImage32 {
public:
    CSizeOnlyImage(int32_t w, int32_t h) : CImage32(TNoStorage{}) { SetSize(w, h, 4.0); }
};

// Rows top..bottom and columns left..right (exclusive ends) of the grid that an object's drawing
// can touch.
struct TExtent {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;

    void AddPoint(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const double lx = std::clamp(std::floor(x), -1e15, 1e15), ly = std::clamp(std::floor(y), -1e15, 1e15);
        const int64_t ix = int64_t(lx), iy = int64_t(ly);
        if (!any) {
            left = right = ix, top = bottom = iy;
            any = true;
        }
        left = std::min(left, ix), right = std::max(right, ix + 1);
        top = std::min(top, iy), bottom = std::max(bottom, iy + 1);
    }
    void AddPoints(const std::vector<CVector2<double>>& list) {
        for (const auto& p : list) AddPoint(p.x, p.y);
    }
    void Whole(int64_t w, int64_t h) {
        left = top = 0, right = w, bottom = h;
        any = true;
    }
    void Grow(int64_t d) { left -= d, top -= d, right += d, bottom += d; }
};

TExtent ObjectExtent(const CMangaVector& object, const CImage32& whole, const TRenderParams& params) {
    TExtent e;
    const int64_t w = whole.width, h = whole.height;
    switch (object.prop.kind) {
        case K::kRect:
        case K::kEllipse:
        case K::kPolygon:
        case K::kLine:
        case K::kStroke:
        case K::kFrame:
        case K::kFrameRect: {
            CMangaVector& self = const_cast<CMangaVector&>(object);
            BuildObjectGeometry(self, whole, params);
            e.AddPoints(object.shapePoints);
            for (const auto& ring : object.shape.rings) e.AddPoints(ring);
            // The plain rectangle fill works from the rectangle itself.
            if (object.prop.kind == K::kRect) {
                const double X = (object.rect.x + params.moveX) * params.scaleX + params.offsetX;
                const double Y = (object.rect.y + params.moveY) * params.scaleY + params.offsetY;
                e.AddPoint(X, Y);
                e.AddPoint(X + object.rect.width * params.scaleX, Y + object.rect.height * params.scaleY);
            }
            // The spacing guides of the edited frame cross the whole target.
            if (params.activeObject && (object.prop.kind == K::kFrame || object.prop.kind == K::kFrameRect))
                e.Whole(w, h);
            break;
        }
        case K::kImage:
        case K::kText: {
            // Every cell lies within the full-size rectangle repeated; the reduced levels are never
            // larger than the scaled raster.
            int32_t sw = 0, sh = 0;
            if (!GetObjectRasterSize(object, &sw, &sh)) break;
            const bool image = object.prop.kind == K::kImage;
            const double ex = (image ? object.GetDisplayFactorX() : object.prop.zoomx) * params.scaleX;
            const double ey = (image ? object.GetDisplayFactorY() : object.prop.zoomy) * params.scaleY;
            const int32_t rx = image ? std::max(object.prop.repeatx, 1) : 1;
            const int32_t ry = image ? std::max(object.prop.repeaty, 1) : 1;
            const double X = (object.rect.x + params.moveX) * params.scaleX + params.offsetX;
            const double Y = (object.rect.y + params.moveY) * params.scaleY + params.offsetY;
            if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(ex) || !std::isfinite(ey)) break;
            e.AddPoint(X, Y);
            e.AddPoint(X + sw * ex * rx, Y + sh * ey * ry);
            break;
        }
        case K::kComicPage:
            e.Whole(w, h);
            break;
        case K::kScene3D:
            if (!params.noGuides) {
                const double X = (object.rect.x + params.moveX) * params.scaleX + params.offsetX;
                const double Y = (object.rect.y + params.moveY) * params.scaleY + params.offsetY;
                e.AddPoint(X, Y);
                e.AddPoint(X + object.rect.width * params.scaleX, Y + object.rect.height * params.scaleY);
            }
            break;
        default:
            break;
    }
    if (e.any) e.Grow(kEdgeSlack);
    return e;
}

// What differs between the depths: how a band is prepared from the grid and how it goes back.
struct TDepth32 {
    using Grid = CImageTile32;
    static void Load(Grid* grid, CImage32* band, int32_t y0, int32_t x0, int32_t count) {
        uint32_t* buffer = grid->GetRowBuffer();
        for (int32_t r = 0; r < band->height; ++r) {
            grid->ReadRowSpan(buffer, x0, y0 + r, count);
            std::memcpy(band->GetPixelPtr(x0, r), buffer + x0, size_t(count) * 4);
        }
    }
    static void Store(Grid* grid, const CImage32& band, int32_t y0, int32_t x0, int32_t count, uint8_t*) {
        uint32_t* buffer = grid->GetRowBuffer();
        for (int32_t r = 0; r < band.height; ++r) {
            std::memcpy(buffer + x0, band.GetPixelPtr(x0, r), size_t(count) * 4);
            grid->WriteRowSpan(buffer, x0, y0 + r, count);
        }
    }
};

void ClearBand(CImage32* band, int32_t x0, int32_t count) {
    for (int32_t r = 0; r < band->height; ++r) std::memset(band->GetPixelPtr(x0, r), 0, size_t(count) * 4);
}

struct TDepth8 {
    using Grid = CImageTile8;
    static void Load(Grid*, CImage32* band, int32_t, int32_t x0, int32_t count) {
        ClearBand(band, x0, count);
    }
    static void Store(Grid* grid, const CImage32& band, int32_t y0, int32_t x0, int32_t count, uint8_t*) {
        TBltInfo8 paint;
        paint.mode = 25;
        uint8_t* buffer = grid->GetRowBuffer();
        for (int32_t r = 0; r < band.height; ++r) {
            grid->ReadRowSpan(buffer, x0, y0 + r, count);
            BltSpan32To8(paint, band.GetPixelPtr(0, r), x0, buffer, x0, count);
            grid->WriteRowSpan(buffer, x0, y0 + r, count);
        }
    }
};

struct TDepth1 {
    using Grid = CImageTile1;
    static void Load(Grid*, CImage32* band, int32_t, int32_t x0, int32_t count) {
        ClearBand(band, x0, count);
    }
    static void Store(Grid* grid, const CImage32& band, int32_t y0, int32_t x0, int32_t count,
                      uint8_t* levels) {
        TBltInfo8 copy, paint;
        paint.mode = 25;
        uint8_t* buffer = grid->GetRowBuffer();
        for (int32_t r = 0; r < band.height; ++r) {
            grid->ReadRowSpan(buffer, x0, y0 + r, count);
            BltSpan1To8(copy, buffer, x0, levels, x0, count);
            BltSpan32To8(paint, band.GetPixelPtr(0, r), x0, levels, x0, count);
            BltSpan8To1(copy, levels, x0, buffer, x0, count);
            grid->WriteRowSpan(buffer, x0, y0 + r, count);
        }
    }
};

template <class TDepth>
bool RenderBands(std::span<const CMangaVector* const> objects, typename TDepth::Grid* grid,
                 const TRenderParams& params) {
    if (!grid || !grid->tiles) return grid != nullptr;
    const int32_t W = int32_t(grid->width), H = int32_t(grid->height);
    if (W <= 0 || H <= 0) return true;
    TRenderParams p = params;
    p.viewFlag = 0;

    const CSizeOnlyImage whole(W, H);
    std::vector<TExtent> extents(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) extents[i] = ObjectExtent(*objects[i], whole, p);

    CImage32 band;
    std::vector<uint8_t> levels(TDepth::Grid::kIs1 ? size_t(W) : 0);
    std::vector<size_t> drawn;
    for (int32_t y0 = 0; y0 < H; y0 += kBandRows) {
        const int32_t rows = std::min(kBandRows, H - y0);
        drawn.clear();
        int64_t left = W, right = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            const TExtent& e = extents[i];
            if (!e.any || e.top >= y0 + rows || e.bottom <= y0 || e.right <= 0 || e.left >= W) continue;
            drawn.push_back(i);
            left = std::min(left, e.left);
            right = std::max(right, e.right);
        }
        if (drawn.empty()) continue;
        // Whole tile columns, so rows are read and written tile by tile.
        const int32_t x0 = int32_t(std::max<int64_t>(left, 0)) / kTile * kTile;
        const int32_t x1 =
            int32_t(std::min<int64_t>((std::min<int64_t>(right, W) + kTile - 1) / kTile * kTile, W));
        if (band.width != W || band.height != rows) {
            if (!band.Resize(W, rows)) return false;
        }
        TDepth::Load(grid, &band, y0, x0, x1 - x0);
        p.offsetY = params.offsetY - y0;
        for (size_t i : drawn) objects[i]->Render(&band, p);
        TDepth::Store(grid, band, y0, x0, x1 - x0, levels.data());
    }
    return true;
}

}  // namespace

bool RenderObjectsToTiles32(std::span<const CMangaVector* const> objects, CImageTile32* grid,
                            const TRenderParams& params) {
    return RenderBands<TDepth32>(objects, grid, params);
}

bool RenderObjectsToTiles8(std::span<const CMangaVector* const> objects, CImageTile8* grid,
                           const TRenderParams& params) {
    return RenderBands<TDepth8>(objects, grid, params);
}

bool RenderObjectsToTiles1(std::span<const CMangaVector* const> objects, CImageTile1* grid,
                           const TRenderParams& params) {
    return RenderBands<TDepth1>(objects, grid, params);
}

}  // namespace tavu
