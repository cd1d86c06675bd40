#include "document/document_growth.h"

#include <algorithm>
#include <cmath>

#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "image/tile_memory.h"
#include "image/user_notices.h"
#include "platform/memory_room.h"
#include "support/memory_budget.h"
#include "support/memory_refusal_texts.h"

namespace tavu {

namespace {

template <class Grid>
int64_t GridTiles(const Grid& grid) {
    return grid.CountTiles();
}

int64_t ObjectRasterBytes(const CMangaVector& v) {
    int64_t sum = 0;
    if (v.tiles32.tileSlots > 0) sum += TileGridBytes(32, v.tiles32.width, v.tiles32.height, GridTiles(v.tiles32), true);
    if (v.tiles8.tileSlots > 0) sum += TileGridBytes(8, v.tiles8.width, v.tiles8.height, GridTiles(v.tiles8), true);
    if (v.tiles1.tileSlots > 0) sum += TileGridBytes(1, v.tiles1.width, v.tiles1.height, GridTiles(v.tiles1), true);
    return sum;
}

// The grid of the layer's own kind: its size and the tiles it and its reduced levels hold.
struct TLayerGrid {
    int64_t width = 0, height = 0;
    TTileCounts tiles;
};

template <class Grid, class Mipmap>
TLayerGrid GridWithLevels(const Grid& grid, const Mipmap& mipmap) {
    TLayerGrid g{grid.width, grid.height, {}};
    g.tiles.level[0] = GridTiles(grid);
    for (int k = 1; k < 8; ++k) g.tiles.level[k] = mipmap.levels[k] ? mipmap.levels[k]->CountTiles() : 0;
    return g;
}

TLayerGrid GridOf(const CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind32) return GridWithLevels(layer.tiles32, layer.mipmap32);
    if (layer.kind == CMangaLayer::kKind8) return GridWithLevels(layer.tiles8, layer.mipmap8);
    return GridWithLevels(layer.tiles1, layer.mipmap1);
}

int64_t Megabytes(int64_t bytes) { return bytes / 1024 / 1024; }

TGrowthWatch& Watch() {
    static TGrowthWatch watch = nullptr;
    return watch;
}

// What the command grows by and holds for a while. At its end a command that changed a layer has
// the layer's histograms counted again, a counter for each worker thread. The tiles it makes start a
// large block of each size they come in (32-bit tiles and levels, 8-bit, 1-bit), whose rest stays
// empty for later tiles.
TGrowthNeed WeighGrowth(int64_t grows, int64_t passing, int64_t canvasWidth, int64_t canvasHeight) {
    TGrowthNeed weighed;
    grows = std::max<int64_t>(grows, 0);
    passing = std::max({passing,
                        LayerHistogramBytes(CMangaLayer::kKind32, TileGridSlots(canvasWidth, canvasHeight)),
                        int64_t(0)});
    weighed.need = grows + passing + (grows + passing > 0 ? 3 * int64_t(kLargeTileBlockBytes) : 0);
    return weighed;
}

// The weighing, the watch told first.
int64_t WatchedNeed(int64_t grows, int64_t passing, int64_t canvasWidth, int64_t canvasHeight) {
    const TGrowthNeed weighed = WeighGrowth(grows, passing, canvasWidth, canvasHeight);
    if (Watch()) Watch()(weighed);
    return weighed.need;
}

}  // namespace

void SetGrowthWatch(TGrowthWatch watch) {
    Watch() = watch;
}

int64_t ObjectHeldBytes(const CMangaVector& object) {
    return VectorObjectBytes() + ObjectRasterBytes(object);
}

int64_t LayerHeldBytes(const CMangaLayer& layer) {
    const CObjectCanvas* canvas = layer.owner;
    if (layer.IsVector()) {
        int64_t sum = VectorLayerBytes(canvas ? canvas->width : layer.vectorWidth,
                                       canvas ? canvas->height : layer.vectorHeight);
        for (int32_t i = 0; i < layer.objects.Count(); ++i) sum += ObjectHeldBytes(*layer.objects.Get(i));
        return sum;
    }
    const TLayerGrid grid = GridOf(layer);
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    return RasterLayerBytes(layer.kind, grid.width, grid.height, grid.tiles, halftone);
}

int64_t LayerBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile) {
    const TLayerGrid grid = GridOf(layer);
    const TTileCounts tiles =
        everyTile ? TileCountsUpTo(grid.width, grid.height, TileGridSlots(grid.width, grid.height))
                  : grid.tiles;
    const bool halftone = kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    return RasterLayerBytes(kind, grid.width, grid.height, tiles, halftone);
}

int64_t LayerBytesWithTiles(const CMangaLayer& layer, int64_t tiles, int64_t width, int64_t height) {
    if (!layer.IsRaster()) return LayerHeldBytes(layer);
    const TLayerGrid grid = GridOf(layer);
    if (width <= 0 || height <= 0) {
        width = grid.width;
        height = grid.height;
    }
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    return RasterLayerBytes(layer.kind, width, height, std::min(tiles, TileGridSlots(width, height)),
                            halftone);
}

int64_t LayerTiles(const CMangaLayer& layer) {
    return layer.IsRaster() ? GridOf(layer).tiles.level[0] : 0;
}

int64_t LayerTileSlots(const CMangaLayer& layer) {
    if (!layer.IsRaster()) return 0;
    const TLayerGrid grid = GridOf(layer);
    return TileGridSlots(grid.width, grid.height);
}

int64_t ActiveCopyBytesAs(const CMangaLayer& layer, uint8_t kind, bool everyTile) {
    const TLayerGrid grid = GridOf(layer);
    return ActiveLayerCopyBytes(kind, grid.width, grid.height,
                                everyTile ? TileGridSlots(grid.width, grid.height) : grid.tiles.level[0]);
}

int64_t ActiveCopyBytesWithTiles(const CMangaLayer& layer, int64_t tiles) {
    if (!layer.IsRaster()) return 0;
    const TLayerGrid grid = GridOf(layer);
    return ActiveLayerCopyBytes(layer.kind, grid.width, grid.height, tiles);
}

int64_t SelectionBytesWithTiles(const CMangaEngine& doc, int64_t tiles) {
    const CMangaSelect* select = doc.GetActiveSelect();
    if (!select) return 0;
    const int64_t w = select->mask.width, h = select->mask.height;
    tiles = std::min(tiles, TileGridSlots(w, h));
    return TileGridBytes(8, w, h, tiles, true) + TileGridBytes(8, w, h, tiles, false);
}

int64_t SelectionBytes(const CMangaEngine& doc) {
    const CMangaSelect* select = doc.GetActiveSelect();
    return select ? SelectionBytesWithTiles(doc, select->mask.CountTiles()) : 0;
}

int64_t ActiveCopyBytes(const CMangaEngine& doc) {
    const CMangaLayer* active = doc.GetActiveLayer();
    if (!active || !active->IsRaster()) return 0;
    const TLayerGrid grid = GridOf(*active);
    return ActiveLayerCopyBytes(active->kind, grid.width, grid.height, doc.ActiveCopyTiles());
}

int64_t DocumentHeldBytes(const CMangaEngine& doc) {
    int64_t sum = CanvasBytes(doc.width, doc.height) + ActiveCopyBytes(doc);
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = doc.GetLayerAt(i)) sum += LayerHeldBytes(*layer);
    return sum;
}

int64_t DocumentHeldBytesAt(const CMangaEngine& doc, int64_t width, int64_t height, double areaScale,
                            int64_t* largestLayer) {
    int64_t sum = CanvasBytes(width, height), largest = 0;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        if (!layer) continue;
        int64_t bytes = 0;
        if (layer->IsVector()) {
            // Objects keep their rasters; only the layer's drawing follows the canvas.
            bytes = LayerHeldBytes(*layer) - VectorLayerBytes(doc.width, doc.height) + VectorLayerBytes(width, height);
        } else {
            const TLayerGrid grid = GridOf(*layer);
            const int64_t w = std::max<int64_t>(width, int64_t(double(grid.width) * std::sqrt(areaScale)));
            const int64_t h = std::max<int64_t>(height, int64_t(double(grid.height) * std::sqrt(areaScale)));
            const int64_t now = grid.tiles.level[0];
            const int64_t tiles =
                now == 0 ? 0 : std::min(TileGridSlots(w, h), int64_t(double(now) * areaScale) + (w >> 7) + (h >> 7) + 2);
            const bool halftone = layer->kind == CMangaLayer::kKind8 && layer->prop.halftoneType != 0;
            bytes = RasterLayerBytes(layer->kind, w, h, tiles, halftone);
        }
        sum += bytes;
        largest = std::max(largest, bytes);
    }
    if (largestLayer) *largestLayer = largest;
    return sum + largest;  // the active layer's copy, at most as large as the largest layer
}

bool AllowCanvasGrowth(const CMangaEngine& doc, int64_t width, int64_t height, double areaScale,
                       int64_t kept) {
    int64_t largest = 0;
    const int64_t after = DocumentHeldBytesAt(doc, width, height, areaScale, &largest);
    return AllowDocumentGrowth(doc, after - DocumentHeldBytes(doc) + kept, largest, width, height);
}

CGrowthCourse CanvasTurnCourse(const CMangaEngine& doc) {
    CGrowthCourse course;
    int64_t largest = 0;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        if (!layer || !layer->IsRaster()) continue;
        const int64_t turned = LayerBytesWithTiles(*layer, 2 * LayerTiles(*layer));
        course.Take(turned - LayerHeldBytes(*layer));
        largest = std::max(largest, turned);
    }
    course.Hold(largest);
    return course;
}

int64_t FullLayerBytes(uint8_t kind, int64_t canvasWidth, int64_t canvasHeight) {
    if (kind == CMangaLayer::kKindVector) return VectorLayerBytes(canvasWidth, canvasHeight);
    return RasterLayerBytes(kind, canvasWidth, canvasHeight, TileGridSlots(canvasWidth, canvasHeight));
}

int64_t PictureObjectBytes(int bitsPerPixel, int64_t width, int64_t height) {
    return VectorObjectBytes() +
           TileGridBytes(bitsPerPixel, width, height, TileGridSlots(width, height), true);
}

std::string DocumentGrowthRefusal(const CMangaEngine& doc, int64_t grows, int64_t passing, int64_t canvasWidth,
                                  int64_t canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        canvasWidth = doc.width;
        canvasHeight = doc.height;
    }
    const int64_t need = WatchedNeed(grows, passing, canvasWidth, canvasHeight);
    const int64_t room = platform::MemoryRoom();
    if (need <= room) return std::string();
    return NotEnoughMemoryBytesText(need) + "\n\n" +
           InLanguage(kDocumentGrowthOverRoomText, std::to_string(Megabytes(room)));
}

bool AllowDocumentGrowth(const CMangaEngine& doc, int64_t grows, int64_t passing, int64_t canvasWidth,
                         int64_t canvasHeight) {
    const std::string why = DocumentGrowthRefusal(doc, grows, passing, canvasWidth, canvasHeight);
    if (why.empty()) return true;
    WarnUser(why);
    return false;
}

void CGrowthCourse::GiveTiles(int64_t bytes) {
    Give(std::max<int64_t>(bytes - 2 * int64_t(kLargeTileBlockBytes), 0));
}

bool AllowDocumentGrowth(const CMangaEngine& doc, const CGrowthCourse& course, int64_t canvasWidth,
                         int64_t canvasHeight) {
    return AllowDocumentGrowth(doc, course.Kept(), course.Peak() - course.Kept(), canvasWidth, canvasHeight);
}

}  // namespace tavu
