#include "vector/render_to_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "image/mip_level.h"
#include "image/row_kernel1.h"
#include "image/row_kernel8.h"
#include "image/safe_math.h"
#include "vector/manga_vector.h"
#include "vector/object_geometry.h"
#include "vector/object_raster_draw.h"

namespace tavu {

namespace {

using K = TMangaVectorProp;
using Points = std::vector<CVector2<double>>;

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

// Where a picture's or a text's raster is laid down on the target: its size, its scale each way,
// its repeats across and down, and the target point of its first cell. False without a raster or
// where a figure is not finite.
struct TRasterCells {
    int32_t sw = 0, sh = 0;
    double ex = 1.0, ey = 1.0;
    int32_t rx = 1, ry = 1;
    double X = 0.0, Y = 0.0;
};

bool RasterCellsOf(const CMangaVector& object, const TRenderParams& params, TRasterCells* c) {
    if (!GetObjectRasterSize(object, &c->sw, &c->sh)) return false;
    const bool image = object.prop.kind == K::kImage;
    c->ex = (image ? object.GetDisplayFactorX() : object.prop.zoomx) * params.scaleX;
    c->ey = (image ? object.GetDisplayFactorY() : object.prop.zoomy) * params.scaleY;
    c->rx = image ? std::max(object.prop.repeatx, 1) : 1;
    c->ry = image ? std::max(object.prop.repeaty, 1) : 1;
    c->X = (object.rect.x + params.moveX) * params.scaleX + params.offsetX;
    c->Y = (object.rect.y + params.moveY) * params.scaleY + params.offsetY;
    return std::isfinite(c->X) && std::isfinite(c->Y) && std::isfinite(c->ex) && std::isfinite(c->ey);
}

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
            TRasterCells c;
            if (!RasterCellsOf(object, params, &c)) break;
            e.AddPoint(c.X, c.Y);
            e.AddPoint(c.X + c.sw * c.ex * c.rx, c.Y + c.sh * c.ey * c.ry);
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

// The tile marks of a grid: `across` x `down` tiles over `width` x `height` pixels.
struct TTileMarks {
    int64_t width, height, across, down;
    std::vector<uint8_t>& marks;

    // Every tile the rectangle (pixels, exclusive ends, not clipped) meets.
    void Rect(double left, double top, double right, double bottom) {
        if (!(right > 0 && bottom > 0 && left < width && top < height)) return;
        const int64_t c0 = int64_t(std::max(left, 0.0)) / kTile;
        const int64_t c1 = std::min<int64_t>(int64_t(std::ceil(std::min(right, double(width)))) - 1, width - 1) / kTile;
        const int64_t r0 = int64_t(std::max(top, 0.0)) / kTile;
        const int64_t r1 = std::min<int64_t>(int64_t(std::ceil(std::min(bottom, double(height)))) - 1, height - 1) / kTile;
        for (int64_t r = r0; r <= r1; ++r)
            std::fill(marks.begin() + r * across + c0, marks.begin() + r * across + c1 + 1, uint8_t(1));
    }
    void Extent(const TExtent& e) {
        if (e.any) Rect(double(e.left), double(e.top), double(e.right), double(e.bottom));
    }

    // The tiles a fill of the rings by the rule can touch: every tile an edge passes within the
    // slack of, and the tiles inside the rings along the middle line of each tile row. A point the
    // fill reaches lies either straight above or below a point of that line's inside in its own
    // tile, or past an edge that crosses its column within the tile row: its tile is marked
    // either way.
    void Polygon(const std::vector<const Points*>& rings, bool nonZero) {
        constexpr double kPiece = 8;
        const double slack = double(kEdgeSlack);
        for (const Points* ring : rings) {
            const size_t n = ring->size();
            for (size_t i = 0; i < n; ++i) {
                const CVector2<double>& a = (*ring)[i];
                const CVector2<double>& b = (*ring)[(i + 1) % n];
                if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
                // The part of the edge within the slack of the grid, walked in pieces.
                double t0 = 0, t1 = 1;
                const auto clip = [&t0, &t1](double from, double delta, double low, double high) {
                    if (delta == 0) return from >= low && from <= high;
                    double ta = (low - from) / delta, tb = (high - from) / delta;
                    if (ta > tb) std::swap(ta, tb);
                    t0 = std::max(t0, ta);
                    t1 = std::min(t1, tb);
                    return t0 <= t1;
                };
                const double dx = b.x - a.x, dy = b.y - a.y;
                if (!clip(a.x, dx, -slack, double(width) + slack) || !clip(a.y, dy, -slack, double(height) + slack))
                    continue;
                const double length = std::max(std::abs(dx), std::abs(dy)) * (t1 - t0);
                const int64_t pieces = int64_t(length / kPiece) + 1;
                for (int64_t k = 0; k < pieces; ++k) {
                    const double u0 = t0 + (t1 - t0) * double(k) / double(pieces);
                    const double u1 = t0 + (t1 - t0) * double(k + 1) / double(pieces);
                    const double x0 = a.x + dx * u0, x1 = a.x + dx * u1;
                    const double y0 = a.y + dy * u0, y1 = a.y + dy * u1;
                    Rect(std::min(x0, x1) - slack, std::min(y0, y1) - slack, std::max(x0, x1) + slack,
                         std::max(y0, y1) + slack);
                }
            }
        }
        std::vector<std::pair<double, int>> crossings;
        for (int64_t r = 0; r < down; ++r) {
            const double y = double(r * kTile) + kTile / 2;
            crossings.clear();
            for (const Points* ring : rings) {
                const size_t n = ring->size();
                for (size_t i = 0; i < n; ++i) {
                    const CVector2<double>& a = (*ring)[i];
                    const CVector2<double>& b = (*ring)[(i + 1) % n];
                    if (!(a.y <= y && y < b.y) && !(b.y <= y && y < a.y)) continue;
                    const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                    if (std::isfinite(x)) crossings.emplace_back(x, a.y < b.y ? 1 : -1);
                }
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding = nonZero ? winding + crossings[i].second : winding ^ 1;
                if (winding != 0)
                    Rect(crossings[i].first - slack, y, crossings[i + 1].first + slack, y + 1);
            }
        }
    }
};

// Blocks of a raster looked at whole: a drawn pixel anywhere in one marks where all of it lands. A
// block that straddles a tile edge of the grid marks the tiles on both sides, so blocks are small.
constexpr int32_t kRasterBlock = 8;

// Calls mark(x, y) with the top-left pixel of every kRasterBlock square of the grid that holds a
// pixel the drawing lays down: one with alpha in a 32-bit raster, any non-zero level or set bit.
template <class Grid, class TMark>
void DrawnRasterBlocks(const Grid& grid, const TMark& mark) {
    for (int32_t ty = 0; ty < grid.tilesDown; ++ty)
        for (int32_t tx = 0; tx < grid.tilesAcross; ++tx) {
            const auto* tile = grid.GetTile(tx, ty);
            if (!tile) continue;
            for (int32_t by = 0; by < kTile; by += kRasterBlock)
                for (int32_t bx = 0; bx < kTile; bx += kRasterBlock) {
                    bool drawn = false;
                    for (int32_t j = by; j < by + kRasterBlock && !drawn; ++j) {
                        const auto* row = Grid::TileRow(tile, j);
                        if constexpr (Grid::kIs32) {
                            for (int32_t i = bx; i < bx + kRasterBlock && !drawn; ++i) drawn = (row[i] >> 24) != 0;
                        } else if constexpr (Grid::kIs8) {
                            for (int32_t i = bx; i < bx + kRasterBlock && !drawn; ++i) drawn = row[i] != 0;
                        } else {
                            for (int32_t i = bx / 8; i < (bx + kRasterBlock) / 8 && !drawn; ++i) drawn = row[i] != 0;
                        }
                    }
                    if (drawn) mark(tx * kTile + bx, ty * kTile + by);
                }
        }
}

// A picture's or a text's raster, cell by cell of its repeats, where it lays pixels down.
void MarkRaster(const CMangaVector& object, const TRenderParams& params, const TExtent& extent, TTileMarks* marks) {
    TRasterCells c;
    if (!RasterCellsOf(object, params, &c)) return;
    const int32_t sw = c.sw, sh = c.sh;
    const double ex = c.ex, ey = c.ey, X = c.X, Y = c.Y;
    const int64_t rx = c.rx, ry = c.ry;
    // Many cells are as good as their whole extent.
    if (rx * ry > 64 || object.prop.alpha == 0) {
        if (object.prop.alpha != 0) marks->Extent(extent);
        return;
    }
    // The drawing takes a reduced level chosen by the across scale and stretches it by that level's
    // own factor both ways; only without such a level does it scale each way by its own factor.
    double sx = ex, sy = ey;
    double levelScale = 1.0, residual = 1.0;
    const int level = SelectMipLevel(ex, &levelScale, &residual);
    int32_t lw = 0, lh = 0;
    const auto levelSize = [&](const auto* grid) {
        if (grid) lw = int32_t(grid->width), lh = int32_t(grid->height);
    };
    if (object.rasterDepth == 32 && level >= 0) {
        levelSize(level == 0 ? &object.tiles32 : object.mipmap32.levels[level]);
    } else if (object.rasterDepth == 8 && level >= 0) {
        levelSize(level == 0 ? &object.tiles8 : object.mipmap8.levels[level]);
    } else if (object.rasterDepth == 1 && level >= 1) {
        levelSize(object.mipmap1.levels[level]);
    }
    if (lw > 0 && lh > 0) {
        sx = double(lw) * residual / double(sw);
        sy = double(lh) * residual / double(sh);
    }
    // A raster drawn at its own size lands on whole pixels; scaled, it samples a source pixel
    // (of its level) beyond each edge.
    const double reach = std::max(std::abs(sx), std::abs(sy)) / std::min(levelScale, 1.0);
    const double slack = sx == 1.0 && sy == 1.0 ? 1.0 : double(kEdgeSlack) + std::ceil(reach);
    const auto mark = [&](int32_t x, int32_t y) {
        if (x >= sw || y >= sh) return;
        const double x1 = std::min(x + kRasterBlock, sw), y1 = std::min(y + kRasterBlock, sh);
        const double cellW = double(sw) * sx, cellH = double(sh) * sy;
        for (int64_t cy = 0; cy < ry; ++cy)
            for (int64_t cx = 0; cx < rx; ++cx) {
                const double left = X + double(cx) * cellW + x * sx, right = X + double(cx) * cellW + x1 * sx;
                const double top = Y + double(cy) * cellH + y * sy, bottom = Y + double(cy) * cellH + y1 * sy;
                marks->Rect(std::min(left, right) - slack, std::min(top, bottom) - slack,
                            std::max(left, right) + slack, std::max(top, bottom) + slack);
            }
    };
    switch (object.rasterDepth) {
        case 32: DrawnRasterBlocks(object.tiles32, mark); break;
        case 8: DrawnRasterBlocks(object.tiles8, mark); break;
        case 1: DrawnRasterBlocks(object.tiles1, mark); break;
        default: break;
    }
}

// Marks what drawing the object can make: the fill of its outline for the shapes and frames, the
// pixels of its raster for pictures and texts, the extent of its page for the others.
void MarkObjectTiles(const CMangaVector& object, const CImage32& whole, const TRenderParams& params,
                     TTileMarks* marks) {
    const TExtent extent = ObjectExtent(object, whole, params);
    switch (object.prop.kind) {
        case K::kRect: {
            // The plain rectangle fill works from the rectangle itself.
            const double X = (object.rect.x + params.moveX) * params.scaleX + params.offsetX;
            const double Y = (object.rect.y + params.moveY) * params.scaleY + params.offsetY;
            const double W = object.rect.width * params.scaleX, H = object.rect.height * params.scaleY;
            const Points corners = {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}};
            marks->Polygon({&object.shapePoints}, false);
            marks->Polygon({&corners}, false);
            break;
        }
        case K::kEllipse:
            marks->Polygon({&object.shapePoints}, false);
            break;
        case K::kPolygon:
            marks->Polygon({&object.shapePoints}, !object.prop.oddEven);
            break;
        case K::kLine:
        case K::kStroke:
            marks->Polygon({&object.shapePoints}, true);
            break;
        case K::kFrame:
        case K::kFrameRect: {
            std::vector<const Points*> rings;
            for (const Points& ring : object.shape.rings) rings.push_back(&ring);
            marks->Polygon(rings, false);
            // The spacing guides of the edited frame cross the whole target.
            if (params.activeObject) marks->Extent(extent);
            break;
        }
        case K::kImage:
        case K::kText:
            MarkRaster(object, params, extent, marks);
            break;
        default:
            marks->Extent(extent);
            break;
    }
}

}  // namespace

std::vector<uint8_t> ObjectTileMarks(std::span<const CMangaVector* const> objects, int32_t width, int32_t height,
                                     const TRenderParams& params) {
    if (width <= 0 || height <= 0) return {};
    const int64_t across = (int64_t(width) + kTile - 1) / kTile, down = (int64_t(height) + kTile - 1) / kTile;
    std::vector<uint8_t> marks(size_t(across * down), 0);
    TTileMarks tiles{width, height, across, down, marks};
    TRenderParams p = params;
    p.viewFlag = 0;
    const CSizeOnlyImage whole(width, height);
    for (const CMangaVector* object : objects)
        if (object) MarkObjectTiles(*object, whole, p, &tiles);
    return marks;
}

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
