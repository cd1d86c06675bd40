#include "document/layer_memory.h"

#include <algorithm>
#include <atomic>

#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

// Each tile is an image object and a pixel block, two allocations with their bookkeeping.
constexpr int64_t kAllocation = 32;
constexpr int kLevels = 7;
// The previews a layer or an object keeps beside its pixels (thumbnails at the largest size the
// settings offer, histograms), counted generously: they are small beside any grid.
constexpr int64_t kLayerPreviews = 128 * 128 * 5 + 4 * 256 * 4;
constexpr int64_t kObjectPreviews = 128 * 128 * 5;
// The side of the box the navigator fits a document into: the last a document was given, and
// until then one as wide as the navigator window is made.
std::atomic<int64_t> gNavigatorSide{256};
// Tiles are carved from large blocks, one size of tile to a block (image/tile_memory.h): the last
// block of each size a document uses is partly carved, and a document uses a few sizes (32-bit
// tiles and their levels, 8-bit ones, 1-bit tiles with their 8-bit levels), a block of 2 MB each,
// half of it on the mean.
constexpr int64_t kTileBlockSlack = int64_t(2) << 20;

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

template <class Grid, class Level>
int64_t GridBytes(int64_t width, int64_t height, const TTileCounts& tiles, bool levels) {
    int64_t sum = GridTables<Grid>(width, height) +
                  std::clamp<int64_t>(tiles.level[0], 0, GridSlots<Grid>(width, height)) * TileCost<Grid>();
    if (!levels) return sum;
    for (int k = 1; k <= kLevels; ++k) {
        const int64_t w = MipLevelExtent(uint32_t(width), k), h = MipLevelExtent(uint32_t(height), k);
        sum += GridTables<Level>(w, h) + std::clamp<int64_t>(tiles.level[k], 0, GridSlots<Level>(w, h)) * TileCost<Level>();
    }
    return sum;
}

}  // namespace

CTileLayout::CTileLayout(int64_t across, int64_t down)
    : across_(std::max<int64_t>(across, 0)), down_(std::max<int64_t>(down, 0)), marks_(size_t(across_ * down_), 0) {}

void CTileLayout::Mark(int64_t column, int64_t row) {
    if (column >= 0 && row >= 0 && column < across_ && row < down_) marks_[size_t(row * across_ + column)] = 1;
}

TTileCounts CTileLayout::Counts() const {
    TTileCounts counts;
    std::vector<uint8_t> level = marks_;
    int64_t across = across_, down = down_;
    for (int k = 0; k <= kLevels; ++k) {
        counts.level[k] = std::count(level.begin(), level.end(), uint8_t(1));
        if (k == kLevels) break;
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
    for (int k = 1; k <= kLevels; ++k) {
        const int64_t w = MipLevelExtent(uint32_t(std::max<int64_t>(width, 1)), k);
        const int64_t h = MipLevelExtent(uint32_t(std::max<int64_t>(height, 1)), k);
        counts.level[k] = std::min(counts.level[0], ((w + 127) >> 7) * ((h + 127) >> 7));
    }
    return counts;
}

int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, const TTileCounts& tiles, bool levels) {
    if (width <= 0 || height <= 0) return 0;
    if (bitsPerPixel == 32) return GridBytes<CImageTile32, CImageTile32>(width, height, tiles, levels);
    if (bitsPerPixel == 8) return GridBytes<CImageTile8, CImageTile8>(width, height, tiles, levels);
    // The reduced levels of a 1-bit grid are 8-bit coverage.
    return GridBytes<CImageTile1, CImageTile8>(width, height, tiles, levels);
}

int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels) {
    return TileGridBytes(bitsPerPixel, width, height, TileCountsUpTo(width, height, tiles), levels);
}

int64_t TileGridSlots(int64_t width, int64_t height) {
    return width <= 0 || height <= 0 ? 0 : GridSlots<CImageTile32>(width, height);
}

int BitsOfLayerKind(uint8_t kind) {
    return kind == CMangaLayer::kKind32 ? 32 : kind == CMangaLayer::kKind8 ? 8 : 1;
}

int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, const TTileCounts& tiles, bool halftone) {
    int64_t sum = int64_t(sizeof(CMangaLayer)) + kLayerPreviews;
    if (kind == CMangaLayer::kKind32) return sum + TileGridBytes(32, width, height, tiles, true);
    if (kind == CMangaLayer::kKind1) return sum + TileGridBytes(1, width, height, tiles, true);
    sum += TileGridBytes(8, width, height, tiles, true);
    // Halftone dots only where the 8-bit grid has tiles.
    return halftone ? sum + TileGridBytes(1, width, height, tiles, true) : sum;
}

int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles, bool halftone) {
    return RasterLayerBytes(kind, width, height, TileCountsUpTo(width, height, tiles), halftone);
}

int64_t ActiveLayerCopyBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles) {
    const int bits = BitsOfLayerKind(kind);
    return TileGridBytes(bits, width, height, tiles, false) + TileGridBytes(32, width, height, 0, false) +
           TileGridBytes(8, width, height, 0, false);
}

double ReducedImageScale(int64_t canvasWidth, int64_t navigatorWidth) {
    double s = 1.0 / 32;
    for (int i = 0; i < 5; ++i)
        if (double(navigatorWidth) > double(canvasWidth) * s) s *= 2;
    return s;
}

void CountNavigatorBox(int64_t width, int64_t height) { gNavigatorSide = std::max<int64_t>({width, height, 1}); }

// The document's reduced image, made for the navigator as it fits the canvas into its box.
int64_t ReducedImageBytes(int64_t canvasWidth, int64_t canvasHeight) {
    const int64_t w = std::max<int64_t>(canvasWidth, 1), h = std::max<int64_t>(canvasHeight, 1);
    const int64_t side = gNavigatorSide;
    const int64_t fit = std::max<int64_t>(1, std::min(side, side * w / h));
    const double s = ReducedImageScale(w, fit);
    return std::max<int64_t>(int64_t(double(w) * s), 1) * std::max<int64_t>(int64_t(double(h) * s), 1) * 4;
}

int64_t VectorLayerBytes(int64_t canvasWidth, int64_t canvasHeight) {
    return int64_t(sizeof(CMangaLayer)) + kLayerPreviews + ReducedImageBytes(canvasWidth, canvasHeight);
}

int64_t VectorObjectBytes() { return int64_t(sizeof(CMangaVector)) + kObjectPreviews; }

int64_t CanvasBytes(int64_t width, int64_t height) {
    // The composite cache and the working copies at full size (their tables; tiles come and go
    // with editing), the selection with its levels, the row cache and the reduced image, and the large
    // blocks of the tiles.
    const int64_t grids = 3 * TileGridBytes(32, width, height, 0, false) + 5 * TileGridBytes(8, width, height, 0, false) +
                          TileGridBytes(1, width, height, 0, false) + TileGridBytes(8, width, height, 0, true);
    return grids + int64_t(sizeof(CMangaSelect)) + height * int64_t(sizeof(void*)) +
           ReducedImageBytes(width, height) + kTileBlockSlack;
}

int64_t PictureDocumentBytes(uint8_t kind, int64_t width, int64_t height) {
    // The active layer's copy is made at its first use, after the open.
    return CanvasBytes(width, height) + RasterLayerBytes(kind, width, height, TileGridSlots(width, height));
}

}  // namespace tavu
