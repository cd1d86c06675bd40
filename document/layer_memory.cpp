#include "document/layer_memory.h"

#include <algorithm>
#include <atomic>

#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "image/histogram_count.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/parallel_for.h"
#include "image/tile_memory.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

// Each tile is an image object and a pixel block, two allocations with their bookkeeping.
constexpr int64_t kAllocation = 32;
// The previews a layer or an object keeps beside its pixels (thumbnails at the largest size the
// settings offer, histograms), counted generously: they are small beside any grid.
constexpr int64_t kLayerPreviews = 128 * 128 * 5 + 4 * 256 * 4;
constexpr int64_t kObjectPreviews = 128 * 128 * 5;
// The side of the box the navigator fits a document into: the last a document was given, and
// until then one as wide as the navigator window is made.
std::atomic<int64_t> gNavigatorSide{256};

template <class Grid>
int64_t GridTables(int64_t width, int64_t height) {
    const int64_t across = (width + Grid::kTileMask) >> Grid::kTileShift;
    const int64_t down = (height + Grid::kTileMask) >> Grid::kTileShift;
    return across * down * int64_t(sizeof(void*)) + across * int64_t(Grid::kTileRowBytes);
}

template <class Grid>
int64_t GridSlots(int64_t width, int64_t height) {
    return ((width + Grid::kTileMask) >> Grid::kTileShift) * ((height + Grid::kTileMask) >> Grid::kTileShift);
}

template <class Grid>
constexpr int64_t TileCost() {
    return int64_t(Grid::kTileBytes) + int64_t(sizeof(typename Grid::Image)) + 2 * kAllocation;
}

// `count` tiles of the grid's class, counted among the tiles of their depth.
template <class Grid>
TMemoryUse Tiles(int64_t count) {
    TMemoryUse use{count * TileCost<Grid>()};
    if constexpr (Grid::kIs32) use.tiles32 = count;
    else if constexpr (Grid::kIs8) use.tiles8 = count;
    else use.tiles1 = count;
    return use;
}

template <class Grid, class Level>
TMemoryUse GridUse(int64_t width, int64_t height, const TTileCounts& tiles, bool levels) {
    TMemoryUse use = Tiles<Grid>(std::clamp<int64_t>(tiles.level[0], 0, GridSlots<Grid>(width, height)));
    use.bytes += GridTables<Grid>(width, height);
    if (!levels) return use;
    for (int k = 1; k <= kGridReducedLevels; ++k) {
        const int64_t w = MipLevelExtent(uint32_t(width), k), h = MipLevelExtent(uint32_t(height), k);
        use += Tiles<Level>(std::clamp<int64_t>(tiles.level[k], 0, GridSlots<Level>(w, h)));
        use.bytes += GridTables<Level>(w, h);
    }
    return use;
}

}  // namespace

CTileLayout::CTileLayout(int64_t across, int64_t down)
    : across_(std::max<int64_t>(across, 0)), down_(std::max<int64_t>(down, 0)), marks_(size_t(across_ * down_), 0) {}

void CTileLayout::Mark(int64_t column, int64_t row) {
    if (column >= 0 && row >= 0 && column < across_ && row < down_) marks_[size_t(row * across_ + column)] = 1;
}

TTileCounts CTileLayout::Counts() const { return CountLevels(false); }

TTileCounts CTileLayout::MovedCounts() const { return CountLevels(true); }

TTileCounts CTileLayout::CountLevels(bool moved) const {
    TTileCounts counts;
    std::vector<uint8_t> level = marks_;
    int64_t across = across_, down = down_;
    for (int k = 0; k <= kGridReducedLevels; ++k) {
        if (moved) {
            // Moved by part of a tile, each tile's pixels overlap it and the tiles right and below
            // it (whole tiles of the move only shift where they land).
            int64_t n = 0;
            auto at = [&](int64_t c, int64_t r) {
                return c >= 0 && r >= 0 && c < across && r < down && level[size_t(r * across + c)];
            };
            for (int64_t r = 0; r <= down; ++r)
                for (int64_t c = 0; c <= across; ++c)
                    n += at(c, r) || at(c - 1, r) || at(c, r - 1) || at(c - 1, r - 1);
            counts.level[k] = n;
        } else {
            counts.level[k] = std::count(level.begin(), level.end(), uint8_t(1));
        }
        if (k == kGridReducedLevels) break;
        // A reduced tile stands over the two by two tiles below it.
        const int64_t upAcross = (across + 1) / 2, upDown = (down + 1) / 2;
        std::vector<uint8_t> up(size_t(upAcross * upDown), 0);
        for (int64_t r = 0; r < down; ++r)
            for (int64_t c = 0; c < across; ++c)
                if (level[size_t(r * across + c)]) up[size_t((r / 2) * upAcross + c / 2)] = 1;
        level.swap(up);
        across = upAcross;
        down = upDown;
    }
    return counts;
}

TTileCounts TileCountsUpTo(int64_t width, int64_t height, int64_t tiles) {
    TTileCounts counts;
    counts.level[0] = std::max<int64_t>(tiles, 0);
    for (int k = 1; k <= kGridReducedLevels; ++k) {
        const int64_t w = MipLevelExtent(uint32_t(std::max<int64_t>(width, 1)), k);
        const int64_t h = MipLevelExtent(uint32_t(std::max<int64_t>(height, 1)), k);
        counts.level[k] = std::min(counts.level[0], ((w + 127) >> 7) * ((h + 127) >> 7));
    }
    return counts;
}

TMemoryUse TileGridUse(int bitsPerPixel, int64_t width, int64_t height, const TTileCounts& tiles, bool levels) {
    if (width <= 0 || height <= 0) return {};
    if (bitsPerPixel == 32) return GridUse<CImageTile32, CImageTile32>(width, height, tiles, levels);
    if (bitsPerPixel == 8) return GridUse<CImageTile8, CImageTile8>(width, height, tiles, levels);
    // The reduced levels of a 1-bit grid are 8-bit coverage.
    return GridUse<CImageTile1, CImageTile8>(width, height, tiles, levels);
}

TMemoryUse TileGridUse(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels) {
    return TileGridUse(bitsPerPixel, width, height, TileCountsUpTo(width, height, tiles), levels);
}

int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, const TTileCounts& tiles, bool levels) {
    return TileGridUse(bitsPerPixel, width, height, tiles, levels).bytes;
}

int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels) {
    return TileGridUse(bitsPerPixel, width, height, tiles, levels).bytes;
}

int64_t TileGridSlots(int64_t width, int64_t height) {
    return width <= 0 || height <= 0 ? 0 : GridSlots<CImageTile32>(width, height);
}

int BitsOfLayerKind(uint8_t kind) {
    return kind == CMangaLayer::kKind32 ? 32 : kind == CMangaLayer::kKind8 ? 8 : 1;
}

TMemoryUse RasterLayerUse(uint8_t kind, int64_t width, int64_t height, const TTileCounts& tiles, bool halftone) {
    TMemoryUse use{int64_t(sizeof(CMangaLayer)) + kLayerPreviews};
    use += TileGridUse(BitsOfLayerKind(kind), width, height, tiles, true);
    // Halftone dots only where the 8-bit grid has tiles.
    if (halftone && kind == CMangaLayer::kKind8) use += TileGridUse(1, width, height, tiles, true);
    return use;
}

TMemoryUse RasterLayerUse(uint8_t kind, int64_t width, int64_t height, int64_t tiles, bool halftone) {
    return RasterLayerUse(kind, width, height, TileCountsUpTo(width, height, tiles), halftone);
}

int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, const TTileCounts& tiles, bool halftone) {
    return RasterLayerUse(kind, width, height, tiles, halftone).bytes;
}

int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles, bool halftone) {
    return RasterLayerUse(kind, width, height, tiles, halftone).bytes;
}

TMemoryUse DepthReductionUse(int bits, int64_t width, int64_t height, const TTileCounts& tiles) {
    // The converted tiles are freed at once, and a large block of them goes back with the last of
    // its tiles. The tiles of a tile row are made in the order their first rows show something and
    // converted from left to right: before one tile row is done, up to a tile row's tiles and the
    // rest of a large block may be held beside the new tiles.
    const int64_t across = (std::max<int64_t>(width, 0) + CImageTile32::kTileMask) >> CImageTile32::kTileShift;
    const int64_t perLarge = int64_t(kLargeTileBlockBytes / CImageTile32::kTileBytes);
    return TileGridUse(32, width, height, tiles, false) +
           TileGridUse(bits, width, height, std::min(tiles.level[0], across + perLarge), false);
}

int64_t LayerHistogramBytes(uint8_t kind, int64_t tiles, int64_t slots) {
    if (kind != CMangaLayer::kKind32 && kind != CMangaLayer::kKind8) return 0;
    const int64_t pixels = std::max<int64_t>(tiles, 0) * 128 * 128;
    const int64_t threads = GetWorkerThreadCount();
    const int64_t stretches =
        slots == INT64_MAX
            ? threads
            : std::min(threads, std::max<int64_t>(ParallelRangeCount(slots, CMangaLayer::kHistogramTilesPerRange), 1));
    return HistogramCountersBytes(kind == CMangaLayer::kKind32, pixels, int32_t(stretches));
}

TMemoryUse ActiveLayerCopyUse(uint8_t kind, int64_t width, int64_t height, int64_t tiles) {
    const int bits = BitsOfLayerKind(kind);
    return TileGridUse(bits, width, height, tiles, false) + TileGridUse(32, width, height, 0, false) +
           TileGridUse(8, width, height, 0, false);
}

int64_t ActiveLayerCopyBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles) {
    return ActiveLayerCopyUse(kind, width, height, tiles).bytes;
}

double ReducedImageScale(int64_t canvasWidth, int64_t navigatorWidth) {
    double s = 1.0 / 32;
    for (int i = 0; i < 5; ++i)
        if (double(navigatorWidth) > double(canvasWidth) * s) s *= 2;
    return s;
}

void CountNavigatorBox(int64_t width, int64_t height) { gNavigatorSide = std::max<int64_t>({width, height, 1}); }

namespace {

// The canvas fitted into the navigator's box: the navigator's picture of the document.
struct TNavigatorFit {
    int64_t width, height;
};

TNavigatorFit NavigatorFit(int64_t canvasWidth, int64_t canvasHeight) {
    const int64_t w = std::max<int64_t>(canvasWidth, 1), h = std::max<int64_t>(canvasHeight, 1);
    const int64_t side = gNavigatorSide;
    return {std::max<int64_t>(1, std::min(side, side * w / h)), std::max<int64_t>(1, std::min(side, side * h / w))};
}

}  // namespace

double NavigatorReducedScale(int64_t canvasWidth, int64_t canvasHeight) {
    const int64_t w = std::max<int64_t>(canvasWidth, 1), h = std::max<int64_t>(canvasHeight, 1);
    return ReducedImageScale(w, NavigatorFit(w, h).width);
}

namespace {

// The document's reduced image as the navigator makes it, at the scale that fits the canvas into its
// box. Setting the canvas makes it at that scale too.
int64_t NavigatorReducedImageBytes(int64_t canvasWidth, int64_t canvasHeight) {
    const int64_t w = std::max<int64_t>(canvasWidth, 1), h = std::max<int64_t>(canvasHeight, 1);
    const double s = NavigatorReducedScale(w, h);
    return std::max<int64_t>(int64_t(double(w) * s), 1) * std::max<int64_t>(int64_t(double(h) * s), 1) * 4;
}

// The reduced image and the navigator's picture.
int64_t ReducedImagesBytes(int64_t canvasWidth, int64_t canvasHeight) {
    const int64_t w = std::max<int64_t>(canvasWidth, 1), h = std::max<int64_t>(canvasHeight, 1);
    const TNavigatorFit fit = NavigatorFit(w, h);
    return NavigatorReducedImageBytes(w, h) + fit.width * fit.height * 4;
}


}  // namespace

int64_t VectorLayerBytes(int64_t canvasWidth, int64_t canvasHeight) {
    // Its drawing has the size of the document's reduced image.
    return int64_t(sizeof(CMangaLayer)) + kLayerPreviews + NavigatorReducedImageBytes(canvasWidth, canvasHeight);
}

int64_t VectorObjectBytes() { return int64_t(sizeof(CMangaVector)) + kObjectPreviews; }

// The canvas's grids, selection and row cache, and its reduced images.
int64_t CanvasBytes(int64_t width, int64_t height) {
    // The composite cache and the working copies at full size (their tables; tiles come and go
    // with editing), the selection with its levels, the row cache, the reduced image and the
    // navigator's picture.
    const int64_t grids = 3 * TileGridBytes(32, width, height, 0, false) + 5 * TileGridBytes(8, width, height, 0, false) +
                          TileGridBytes(1, width, height, 0, false) + TileGridBytes(8, width, height, 0, true);
    return grids + int64_t(sizeof(CMangaSelect)) + height * int64_t(sizeof(void*)) +
           ReducedImagesBytes(width, height);
}

int64_t OpenedCanvasBytes(int64_t width, int64_t height) { return CanvasBytes(width, height); }

int64_t OpenedCanvasAsked(int64_t width, int64_t height) { return NavigatorReducedImageBytes(width, height); }

namespace {

// The histograms of a picture's layer, counted as the rows come, by the reader and by each worker
// thread.
int64_t PictureCountingBytes(uint8_t kind, int64_t width, int64_t height) {
    return kind == CMangaLayer::kKind1
               ? 0
               : (GetWorkerThreadCount() + 1) * HistogramCounterBytes(kind == CMangaLayer::kKind32, width * height);
}

}  // namespace

int64_t PictureDocumentBytes(uint8_t kind, int64_t width, int64_t height) {
    // The active layer's copy is made at its first use; the layer's histograms are counted once it
    // is whole.
    const int64_t slots = TileGridSlots(width, height);
    return HeldBytes(TMemoryUse{CanvasBytes(width, height) + LayerHistogramBytes(kind, slots, slots)} +
                     RasterLayerUse(kind, width, height, slots));
}

int64_t OpenedPictureDocumentBytes(uint8_t kind, int64_t width, int64_t height, const TTileCounts& tiles,
                                   bool reservedAhead) {
    const TMemoryUse use =
        TMemoryUse{OpenedCanvasBytes(width, height) + PictureCountingBytes(kind, width, height)} +
        RasterLayerUse(kind, width, height, tiles);
    return std::max(reservedAhead ? OpenedHeldBytes(use) : HeldBytes(use), OpenedCanvasAsked(width, height));
}

int64_t OpenedHeldBytes(const TMemoryUse& use) { return use.bytes; }

int64_t OpenWorkingBytes(int64_t bytes) { return (int64_t(1) << 20) + std::max<int64_t>(bytes, 0) / 100; }

}  // namespace tavu
