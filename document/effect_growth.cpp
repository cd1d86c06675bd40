#include "document/effect_growth.h"

#include <algorithm>

#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "image/user_notices.h"
#include "platform/memory_room.h"
#include "support/memory_budget.h"

namespace tavu {

namespace {

int64_t gLargestWeighing = 0;

// The tile positions a rectangle of layer pixels meets, as columns c0 .. c1 - 1 and rows r0 .. r1 - 1
// (not clipped to any grid); none for a rectangle without area.
struct TTileSpan {
    int64_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    int64_t Count() const { return (c1 - c0) * (r1 - r0); }
};

TTileSpan SpanOf(const NRECT& rect, int32_t tileSize) {
    if (rect.width <= 0 || rect.height <= 0) return {};
    const auto floorDiv = [tileSize](int64_t v) { return v >= 0 ? v / tileSize : -((-v + tileSize - 1) / tileSize); };
    return {floorDiv(rect.x), floorDiv(rect.y), floorDiv(int64_t(rect.x) + rect.width - 1) + 1,
            floorDiv(int64_t(rect.y) + rect.height - 1) + 1};
}

// Bytes of one entry of a packed tile stream: its column, row and code, and for a tile that holds
// pixels its length and the pixels, which a pack of bytes that do not repeat leaves one control byte
// in 32 longer, padded to four bytes.
constexpr int64_t kEntryBytes = 12;
constexpr int64_t kUniformEntryBytes = 16;
template <class Grid>
constexpr int64_t PackedTileBytes() {
    const int64_t raw = int64_t(Grid::kTileBytes);
    return kEntryBytes + 4 + ((raw + raw / 32 + 1 + 3) & ~int64_t(3));
}

template <class Grid>
int64_t PackedBytes(const Grid& grid, const NRECT& rect) {
    if (rect.width <= 0 || rect.height <= 0) return 0;
    const TTileSpan s = SpanOf(rect, Grid::kTileSize);
    // The count of entries, and the steps of 1 KB the kept stream grows by.
    int64_t bytes = 4 + 1024;
    for (int64_t r = s.r0; r < s.r1; ++r)
        for (int64_t c = s.c0; c < s.c1; ++c) {
            const auto* tile = grid.GetTile(int32_t(c), int32_t(r));
            if (!tile) {
                bytes += kEntryBytes;
                continue;
            }
            typename Grid::Value value{};
            bytes += tile->IsUniform(&value) ? kUniformEntryBytes : PackedTileBytes<Grid>();
        }
    return bytes;
}

template <class Grid>
int64_t GridFillBytes(const CMangaLayer& layer, const Grid& grid, const NRECT& rect) {
    const TTileSpan s = SpanOf(rect, Grid::kTileSize);
    CTileLayout now(grid.tilesAcross, grid.tilesDown), after(grid.tilesAcross, grid.tilesDown);
    int64_t made = 0;
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            const bool present = grid.GetTile(c, r) != nullptr;
            const bool inside = c >= s.c0 && c < s.c1 && r >= s.r0 && r < s.r1;
            if (present) now.Mark(c, r);
            if (present || inside) after.Mark(c, r);
            made += !present && inside;
        }
    if (made == 0) return 0;
    const bool halftone = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
    const int bits = BitsOfLayerKind(layer.kind);
    const int64_t w = grid.width, h = grid.height;
    // The copy of the active layer takes the new tiles too, without levels.
    return RasterLayerBytes(layer.kind, w, h, after.Counts(), halftone) -
           RasterLayerBytes(layer.kind, w, h, now.Counts(), halftone) + TileGridBytes(bits, w, h, made, false) -
           TileGridBytes(bits, w, h, 0, false);
}

// An object's raster of the grid's depth, with its reduced levels.
template <class Grid>
int64_t RasterBytes(const Grid& grid) {
    if (grid.width == 0 || grid.height == 0) return 0;
    return TileGridBytes(Grid::kBitsPerPixel, grid.width, grid.height, grid.CountTiles(), true);
}

// fn(grid) on the grid of the raster layer's kind; `none` for a vector layer.
template <class Fn>
int64_t OnLayerGrid(const CMangaLayer& layer, int64_t none, const Fn& fn) {
    switch (layer.kind) {
        case CMangaLayer::kKind32: return fn(layer.tiles32);
        case CMangaLayer::kKind8: return fn(layer.tiles8);
        case CMangaLayer::kKind1: return fn(layer.tiles1);
        default: return none;
    }
}

// True when there is no refusal; otherwise the user is told it and false.
bool FitsOrTell(const std::string& refusal) {
    if (refusal.empty()) return true;
    WarnUser(refusal);
    return false;
}

}  // namespace

int64_t TileRecordBytes(const CMangaLayer& layer, const NRECT& rect) {
    return OnLayerGrid(layer, 0, [&](const auto& grid) { return PackedBytes(grid, rect); });
}

int64_t TileRecordBytes(const CImageTile32& grid, const NRECT& rect) { return PackedBytes(grid, rect); }
int64_t TileRecordBytes(const CImageTile8& grid, const NRECT& rect) { return PackedBytes(grid, rect); }
int64_t TileRecordBytes(const CImageTile1& grid, const NRECT& rect) { return PackedBytes(grid, rect); }

int64_t LayerRecordBytes(const CMangaLayer& layer) {
    if (layer.IsVector()) return LayerHeldBytes(layer);
    // The copy of the layer without its pixels holds what a layer of no tiles holds.
    const int64_t copy = RasterLayerBytes(layer.kind, 0, 0, 0);
    return copy + TileRecordBytes(layer, NRECT(0, 0, layer.GetWidth(), layer.GetHeight()));
}

int64_t DocumentRecordBytes(const CMangaEngine& doc) {
    int64_t sum = int64_t(sizeof(CMangaEngine));
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = doc.GetLayerAt(i)) sum += LayerRecordBytes(*layer);
    for (int32_t i = 0; i < doc.GetSelectCount(); ++i)
        if (const CMangaSelect* select = doc.GetSelectAt(i))
            sum += int64_t(sizeof(CMangaSelect)) + PackedBytes(select->mask, select->mask.GetTileBounds());
    return sum;
}

int64_t LayerFillBytes(const CMangaLayer& layer, const NRECT& rect) {
    return OnLayerGrid(layer, 0, [&](const auto& grid) { return GridFillBytes(layer, grid, rect); });
}

TEffectNeed LayerEffectNeed(const CMangaLayer& layer, const TLayerEffect& effect) {
    const int64_t record = TileRecordBytes(layer, effect.recorded);
    TEffectNeed need;
    need.grows = record + LayerFillBytes(layer, effect.filled);
    // The packing stream is let go once its copy is made, before the effect's own work begins.
    need.passing = std::max(record, std::max<int64_t>(effect.work, 0));
    return need;
}

std::string LayerEffectRefusal(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect) {
    const TEffectNeed need = LayerEffectNeed(layer, effect);
    gLargestWeighing = std::max(gLargestWeighing, need.grows + need.passing);
    return DocumentGrowthRefusal(doc, need.grows, need.passing);
}

bool AllowLayerEffect(const CMangaEngine& doc, const CMangaLayer& layer, const TLayerEffect& effect) {
    return FitsOrTell(LayerEffectRefusal(doc, layer, effect));
}

int64_t TextLayoutGrowth(const CMangaVector::TTextLayout& layout, const CMangaVector* replaced) {
    const int64_t held =
        replaced ? RasterBytes(replaced->tiles32) + RasterBytes(replaced->tiles8) + RasterBytes(replaced->tiles1) : 0;
    const int64_t w = layout.width, h = layout.height;
    return TileGridBytes(layout.bits, w, h, TileGridSlots(w, h), true) - held;
}

bool AllowTextLayout(const CMangaEngine& doc, int64_t grows, int64_t work) {
    return FitsOrTell(DocumentGrowthRefusal(doc, grows, work));
}

std::string PassingRefusal(int64_t bytes, const std::string& what) {
    bytes = std::max<int64_t>(bytes, 0);
    const int64_t room = platform::MemoryRoom();
    if (bytes <= room) return std::string();
    return NotEnoughMemoryBytesText(bytes) + "\n\n" + what + " would need more than the program can still have (" +
           std::to_string(room / 1024 / 1024) + " MB).";
}

bool AllowPassing(int64_t bytes, const std::string& what) { return FitsOrTell(PassingRefusal(bytes, what)); }

void ResetEffectWeighing() { gLargestWeighing = 0; }

int64_t LargestEffectWeighing() { return gLargestWeighing; }

}  // namespace tavu
