#include "document/layer_geometry_growth.h"

#include <algorithm>
#include <cmath>

#include "document/content_bounds.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tile_landing.h"
#include "image/safe_math.h"
#include "image/size_fit.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// A grid the layer's pixels come to stand in: its size and the tiles it holds at each level.
struct TGridState {
    int64_t width = 0, height = 0;
    TTileCounts tiles;
};

TLanding Then(TLanding first, TLanding second) {
    return [first, second](const TPixelBox& b) { return second(first(b)); };
}

int64_t Mod(int64_t v) {
    return ((v % kTileSide) + kTileSide) % kTileSide;
}

// The layer's pixels where `land` puts them, in a grid of width x height.
TGridState Landed(const CMangaLayer& layer, int64_t width, int64_t height, const TLanding& land) {
    return {width, height, LandedTiles(layer, width, height, land)};
}

int64_t GridBytes(const CMangaLayer& layer, const TGridState& g) {
    return TileGridBytes(BitsOfLayerKind(layer.kind), g.width, g.height, g.tiles, false);
}

// What the layer holds beside its grid: reduced levels, halftone dots, previews.
int64_t BesideGridBytes(const CMangaLayer& layer, const TGridState& g) {
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    return RasterLayerBytes(layer.kind, g.width, g.height, g.tiles, halftone) - GridBytes(layer, g);
}

// The layer as it stands.
struct TLayerNow {
    int64_t grid = 0, beside = 0;
};
TLayerNow Now(const CMangaLayer& layer) {
    TLayerNow now;
    now.grid = TileGridBytes(BitsOfLayerKind(layer.kind), layer.GetWidth(), layer.GetHeight(), LayerTiles(layer), false);
    now.beside = LayerHeldBytes(layer) - now.grid;
    return now;
}

// Where the layer's pixels land in the grid its content is copied into as the layer is framed again
// around it (CMangaLayer::Offset): the content bounds `content` on the grid they stand in, its
// top-left pixel the copy's first, the pixels landing there by `at`.
struct TContentCopy {
    int64_t width = 0, height = 0;
    TLanding at;
};

// The content bounds of the layer's grid of its kind, as a box.
TPixelBox ContentBox(const CMangaLayer& layer) {
    NRECT r;
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            r = GetContentBounds(layer.tiles32);
            break;
        case CMangaLayer::kKind8:
            r = GetContentBounds(layer.tiles8);
            break;
        default:
            r = GetContentBounds(layer.tiles1);
            break;
    }
    return TPixelBox{double(r.x), double(r.y), double(r.x) + r.width, double(r.y) + r.height};
}

// The copy of content that `at` lands in the box `content` of the grid it stands in.
TContentCopy CopyOf(const TLanding& at, const TPixelBox& content) {
    return {int64_t(content.x1 - content.x0), int64_t(content.y1 - content.y0),
            Then(at, ShiftedLanding(-content.x0, -content.y0))};
}

// The layer framed again around its content (CMangaLayer::Offset) from the grid `from`, whose pixels
// `at` lands where they stand on it, the grid standing at (ofsx, ofsy) on the canvas: the content is
// copied aside, the grid is built anew in tiles that line up with the canvas's, whatever the content
// reaches beyond the canvas kept, and the reduced levels the layer still had (`levels`) go. The grid
// it comes to.
TGridState Reframe(const CMangaEngine& doc, const CMangaLayer& layer, const TGridState& from, const TLanding& at,
                   const TContentCopy& copy, int64_t ofsx, int64_t ofsy, int64_t levels, CGrowthCourse* course) {
    const TGridState content = Landed(layer, copy.width, copy.height, copy.at);
    const TGridState to = Landed(layer, std::max<int64_t>(doc.width, from.width) + 2 * kTileSide,
                                 std::max<int64_t>(doc.height, from.height) + 2 * kTileSide,
                                 Then(at, ShiftedLanding(double(Mod(ofsx)), double(Mod(ofsy)))));
    course->Take(GridBytes(layer, content));
    course->Take(GridBytes(layer, to) - GridBytes(layer, from));
    course->Give(levels);
    course->Give(GridBytes(layer, content));
    return to;
}

// The document's copy of the active layer made again of the changed layer.
void MakeCopy(const CMangaEngine& doc, const CMangaLayer& layer, const TGridState& to, bool active,
              CGrowthCourse* course) {
    if (!active) return;
    course->Give(ActiveCopyBytes(doc));
    course->Take(ActiveLayerCopyBytes(layer.kind, to.width, to.height, to.tiles.level[0]));
}

// The end of a change of the layer's grid: its reduced levels and previews made again, and the copy.
void Finish(const CMangaEngine& doc, const CMangaLayer& layer, const TGridState& to, bool active,
            CGrowthCourse* course) {
    course->Take(BesideGridBytes(layer, to));
    MakeCopy(doc, layer, to, active, course);
}

}  // namespace

CGrowthCourse LayerTurnCourse(const CMangaEngine& doc, const CMangaLayer& layer, int32_t code, int64_t kept) {
    CGrowthCourse course;
    course.Take(kept);
    if (!layer.IsRaster()) return course;
    const int64_t w = layer.GetWidth(), h = layer.GetHeight();
    const bool quarter = code != 2;
    const TLanding turn = TurnedLanding(code == 0 ? 0 : code == 1 ? 1 : 4, w, h);
    const TGridState turned = Landed(layer, quarter ? h : w, quarter ? w : h, turn);
    const TLayerNow now = Now(layer);
    // The turned grid is built beside the layer's and takes its place.
    course.Take(GridBytes(layer, turned));
    course.Give(now.grid);
    const TGridState to = Reframe(doc, layer, turned, turn, CopyOf(turn, turn(ContentBox(layer))), layer.prop.ofsx,
                                  layer.prop.ofsy, now.beside, &course);
    Finish(doc, layer, to, true, &course);
    return course;
}

CGrowthCourse LayerAngleCourse(const CMangaEngine& doc, const CMangaLayer& layer, double angle, int64_t kept) {
    CGrowthCourse course;
    course.Take(kept);
    if (!layer.IsRaster()) return course;
    const int32_t w = layer.GetWidth(), h = layer.GetHeight();
    double ew = 0, eh = 0;
    GetRotatedExtent(NRECT(0, 0, w, h), angle, &ew, &eh);
    ew += 4;
    eh += 4;
    const int32_t gw = TruncToInt32(ew), gh = TruncToInt32(eh);
    const int32_t dx = TruncToInt32((ew - w) * 0.5), dy = TruncToInt32((eh - h) * 0.5);
    // Each new pixel shows the one at its offset from the centre turned by the angle: the pixels
    // land turned the other way.
    const TLanding turn = AngleLanding(-angle, double(w / 2), double(h / 2), double(gw / 2), double(gh / 2));
    const TGridState turned = Landed(layer, gw, gh, turn);
    const TLayerNow now = Now(layer);
    // A copy of the pixels is turned into the layer's grid made anew at the turned size.
    course.Take(now.grid);
    course.Give(now.grid);
    course.Take(GridBytes(layer, turned));
    course.Give(now.beside);
    course.Give(now.grid);
    // The turned content's bounds are known only to a pixel or two: its copy is counted as though it
    // fell across tile edges anywhere.
    const TContentCopy copy{int64_t(gw) + kTileSide, int64_t(gh) + kTileSide,
                            Then(turn, ShiftedLanding(kTileSide / 2, kTileSide / 2))};
    const TGridState to = Reframe(doc, layer, turned, turn, copy, int64_t(layer.prop.ofsx) - dx,
                                  int64_t(layer.prop.ofsy) - dy, 0, &course);
    Finish(doc, layer, to, true, &course);
    return course;
}

CGrowthCourse LayerScaleCourse(const CMangaEngine& doc, const CMangaLayer& layer, int64_t width, int64_t height,
                               int64_t kept) {
    CGrowthCourse course;
    course.Take(kept);
    if (!layer.IsRaster()) return course;
    const int64_t w = layer.GetWidth(), h = layer.GetHeight();
    const TLayerNow now = Now(layer);
    const TGridState scaled = Landed(layer, width, height, ScaledLanding(double(width) / double(std::max<int64_t>(w, 1)),
                                                                        double(height) / double(std::max<int64_t>(h, 1))));
    const TGridState to{std::max(width, w), std::max(height, h), scaled.tiles};
    // A copy of the pixels is scaled into a grid of the new size, which the layer's grid, made anew,
    // takes whole when it is at least as large and copies otherwise; the levels are made again before
    // the copies go.
    const bool taken = width >= w && height >= h;
    course.Take(now.grid);
    course.Take(GridBytes(layer, scaled));
    course.Give(now.grid);
    if (!taken) course.Take(GridBytes(layer, to));
    course.Give(now.beside);
    course.Take(BesideGridBytes(layer, to));
    if (!taken) course.Give(GridBytes(layer, scaled));
    course.Give(now.grid);
    MakeCopy(doc, layer, to, true, &course);
    return course;
}

void AddLayerMove(const CMangaEngine& doc, const CMangaLayer& layer, int32_t dx, int32_t dy, bool active,
                  CGrowthCourse* course) {
    if (!layer.IsRaster() || (dx == 0 && dy == 0)) return;
    const int64_t w = layer.GetWidth(), h = layer.GetHeight();
    const TLayerNow now = Now(layer);
    const TGridState from{w, h, TileCountsUpTo(w, h, LayerTiles(layer))};
    const TLanding at = ShiftedLanding(0, 0);
    const TGridState to = Reframe(doc, layer, from, at, CopyOf(at, ContentBox(layer)), int64_t(layer.prop.ofsx) + dx,
                                  int64_t(layer.prop.ofsy) + dy, now.beside, course);
    Finish(doc, layer, to, active, course);
}

CGrowthCourse LayerMoveCourse(const CMangaEngine& doc, const CMangaLayer& layer, int32_t dx, int32_t dy,
                              bool active) {
    CGrowthCourse course;
    AddLayerMove(doc, layer, dx, dy, active, &course);
    return course;
}

CGrowthCourse LiftCourse(const CMangaLayer& layer, int64_t x, int64_t y, int64_t width, int64_t height) {
    CGrowthCourse course;
    if (!layer.IsRaster() || width <= 0 || height <= 0) return course;
    const TTileCounts tiles = LandedTiles(layer, width, height, ShiftedLanding(double(-x), double(-y)));
    const int bits = BitsOfLayerKind(layer.kind);
    course.Take(TileGridBytes(bits, width, height, tiles, true));
    course.Take(TileGridBytes(bits, width, height, tiles, false));
    return course;
}

}  // namespace tavu
