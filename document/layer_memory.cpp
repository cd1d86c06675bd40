#include "document/layer_memory.h"

#include <algorithm>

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
// The navigator is at most this wide; a vector layer draws itself at the smallest scale of 1/32 to
// 1 that is at least as wide.
constexpr int64_t kNavigatorSide = 1024;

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
int64_t GridBytes(int64_t width, int64_t height, int64_t tiles, bool levels) {
    tiles = std::clamp<int64_t>(tiles, 0, GridSlots<Grid>(width, height));
    int64_t sum = GridTables<Grid>(width, height) + tiles * TileCost<Grid>();
    if (!levels) return sum;
    for (int k = 1; k <= kLevels; ++k) {
        const int64_t w = MipLevelExtent(uint32_t(width), k), h = MipLevelExtent(uint32_t(height), k);
        sum += GridTables<Level>(w, h) + std::min(tiles, GridSlots<Level>(w, h)) * TileCost<Level>();
    }
    return sum;
}

}  // namespace

int64_t TileGridBytes(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles, bool levels) {
    if (width <= 0 || height <= 0) return 0;
    if (bitsPerPixel == 32) return GridBytes<CImageTile32, CImageTile32>(width, height, tiles, levels);
    if (bitsPerPixel == 8) return GridBytes<CImageTile8, CImageTile8>(width, height, tiles, levels);
    // The reduced levels of a 1-bit grid are 8-bit coverage.
    return GridBytes<CImageTile1, CImageTile8>(width, height, tiles, levels);
}

int64_t TileGridSlots(int64_t width, int64_t height) {
    return width <= 0 || height <= 0 ? 0 : GridSlots<CImageTile32>(width, height);
}

int64_t RasterLayerBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles) {
    int64_t sum = int64_t(sizeof(CMangaLayer)) + kLayerPreviews;
    if (kind == CMangaLayer::kKind32) return sum + TileGridBytes(32, width, height, tiles, true);
    if (kind == CMangaLayer::kKind1) return sum + TileGridBytes(1, width, height, tiles, true);
    // Halftone dots only where the 8-bit grid has tiles.
    return sum + TileGridBytes(8, width, height, tiles, true) + TileGridBytes(1, width, height, tiles, true);
}

int64_t ActiveLayerCopyBytes(uint8_t kind, int64_t width, int64_t height, int64_t tiles) {
    const int bits = kind == CMangaLayer::kKind32 ? 32 : kind == CMangaLayer::kKind8 ? 8 : 1;
    return TileGridBytes(bits, width, height, tiles, false) + TileGridBytes(32, width, height, 0, false) +
           TileGridBytes(8, width, height, 0, false);
}

int64_t VectorLayerBytes(int64_t canvasWidth, int64_t canvasHeight) {
    auto side = [](int64_t canvas) { return std::max(canvas / 32, std::min(canvas, 2 * kNavigatorSide)); };
    return int64_t(sizeof(CMangaLayer)) + kLayerPreviews + side(canvasWidth) * side(canvasHeight) * 4;
}

int64_t VectorObjectBytes() { return int64_t(sizeof(CMangaVector)) + kObjectPreviews; }

int64_t CanvasBytes(int64_t width, int64_t height) {
    // The composite cache and the working copies at full size (their tables; tiles come and go
    // with editing), the selection with its levels, the row cache and the reduced image.
    const int64_t grids = 3 * TileGridBytes(32, width, height, 0, false) + 5 * TileGridBytes(8, width, height, 0, false) +
                          TileGridBytes(1, width, height, 0, false) + TileGridBytes(8, width, height, 0, true);
    return grids + int64_t(sizeof(CMangaSelect)) + height * int64_t(sizeof(void*)) + (width / 4 + 1) * (height / 4 + 1) * 4;
}

int64_t PictureDocumentBytes(uint8_t kind, int64_t width, int64_t height) {
    const int64_t tiles = TileGridSlots(width, height);
    return CanvasBytes(width, height) + RasterLayerBytes(kind, width, height, tiles) +
           ActiveLayerCopyBytes(kind, width, height, tiles);
}

}  // namespace tavu
