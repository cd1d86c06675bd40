#include "document/document_growth.h"

#include <algorithm>
#include <cmath>

#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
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

}  // namespace

int64_t LayerHeldBytes(const CMangaLayer& layer) {
    const CObjectCanvas* canvas = layer.owner;
    if (layer.IsVector()) {
        int64_t sum = VectorLayerBytes(canvas ? canvas->width : layer.vectorWidth,
                                       canvas ? canvas->height : layer.vectorHeight);
        for (int32_t i = 0; i < layer.objects.Count(); ++i)
            sum += VectorObjectBytes() + ObjectRasterBytes(*layer.objects.Get(i));
        return sum;
    }
    const TLayerGrid grid = GridOf(layer);
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    return RasterLayerBytes(layer.kind, grid.width, grid.height, grid.tiles, halftone);
}

int64_t DocumentHeldBytes(const CMangaEngine& doc) {
    int64_t sum = CanvasBytes(doc.width, doc.height);
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = doc.GetLayerAt(i)) sum += LayerHeldBytes(*layer);
    if (const CMangaLayer* active = doc.GetActiveLayer(); active && active->IsRaster()) {
        const TLayerGrid grid = GridOf(*active);
        sum += ActiveLayerCopyBytes(active->kind, grid.width, grid.height, doc.ActiveCopyTiles());
    }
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

int64_t FullLayerBytes(uint8_t kind, int64_t canvasWidth, int64_t canvasHeight) {
    if (kind == CMangaLayer::kKindVector) return VectorLayerBytes(canvasWidth, canvasHeight);
    return RasterLayerBytes(kind, canvasWidth, canvasHeight, TileGridSlots(canvasWidth, canvasHeight));
}

int64_t DocumentPassingBytes(int64_t canvasWidth, int64_t canvasHeight) {
    // The most a save holds beside the document: a PSD export of the page flattened, the document
    // of one 32-bit layer made of it.
    const int64_t slots = TileGridSlots(canvasWidth, canvasHeight);
    return HeldBytes(TMemoryUse{CanvasBytes(canvasWidth, canvasHeight)} +
                     RasterLayerUse(CMangaLayer::kKind32, canvasWidth, canvasHeight, slots));
}

std::string DocumentGrowthRefusal(const CMangaEngine& doc, int64_t grows, int64_t passing, int64_t canvasWidth,
                                  int64_t canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        canvasWidth = doc.width;
        canvasHeight = doc.height;
    }
    // Afterwards the document must still have room beside it to be saved and opened again.
    const int64_t need = std::max<int64_t>(grows, 0) +
                         std::max(std::max<int64_t>(passing, 0), DocumentPassingBytes(canvasWidth, canvasHeight));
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

}  // namespace tavu
