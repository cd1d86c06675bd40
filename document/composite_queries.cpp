// Colour queries of the tools on the composite: single pixels composed as one canvas row, a tile
// cache for repeated pixel reads, and a row cache composed in bands of 64 rows. The caches are not
// invalidated by edits; their users release them (ReleaseCaches) before and after use.

#include <cstring>

#include "document/manga_engine.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

constexpr int32_t kRowBand = 64;

// The pixel at x of canvas row y composed with the options.
uint32_t ComposePixel(CMangaEngine& doc, int32_t x, int32_t y, const TCompositeOptions& options) {
    CImage32 row(doc.width, 1);
    doc.Composite(&row, options, y, 0);
    return row.GetPixel(x, 0);
}

}  // namespace

uint32_t CMangaEngine::GetSpoitColor(int32_t x, int32_t y, bool ignoreColor, bool ignoreDraft) {
    TCompositeOptions options;
    options.ignoreHalftone = true;
    options.blackColors = ignoreColor;
    options.showDraft = !ignoreDraft;
    return ComposePixel(*this, x, y, options);
}

uint32_t CMangaEngine::GetCompositePixel(int32_t x, int32_t y) {
    TCompositeOptions options;
    options.ignoreHalftone = true;
    options.monoColors = true;
    return ComposePixel(*this, x, y, options);
}

uint32_t CMangaEngine::GetCompositePixelOn(int32_t x, int32_t y, uint32_t background, bool blackColors) {
    TCompositeOptions options;
    options.background = background;
    options.ignoreHalftone = true;
    options.blackColors = blackColors;
    return ComposePixel(*this, x, y, options);
}

uint32_t CMangaEngine::GetCachedCompositePixel(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const int32_t column = x / kTileSide, row = y / kTileSide;
    CImage32* tile = compositeCache.GetTile(column, row);
    if (!tile) {
        // A tile is itself a 128 x 128 image: the band is its tile row, the columns start at
        // 128 x column.
        tile = compositeCache.GetOrCreateTile(column, row);
        if (!tile) return 0;
        TCompositeOptions options;
        options.background = 0;
        options.ignoreHalftone = true;
        Composite(tile, options, row, -kTileSide * column);
    }
    return tile->GetPixel(x % kTileSide, y % kTileSide);
}

const uint32_t* CMangaEngine::GetCompositeRow(int32_t row, bool withSelection) {
    if (row < 0 || row >= height || !rowCache || row >= rowCacheCount) return nullptr;
    if (rowCache[row]) return rowCache[row];
    CMangaSelect* select = GetActiveSelect();
    if (withSelection && !select) return nullptr;

    const int32_t band = row / kRowBand;
    CImage32 image(width, kRowBand);
    if (!image.pixels) return nullptr;
    TCompositeOptions options;
    options.background = 0;
    options.ignoreHalftone = true;
    Composite(&image, options, band, 0);
    if (withSelection) {
        TBltInfo32 tint;
        tint.mode = 24;
        BltTile8ToImage32(tint, &image, 0, -kRowBand * band, &select->mask);
    }
    for (int32_t k = 0; k < kRowBand; ++k) {
        const int32_t y = band * kRowBand + k;
        if (y >= height || y >= rowCacheCount) break;
        if (rowCache[y]) continue;
        rowCache[y] = new uint32_t[size_t(width)];
        std::memcpy(rowCache[y], image.GetPixelPtr(0, k), size_t(width) * sizeof(uint32_t));
    }
    return rowCache[row];
}

}  // namespace tavu
