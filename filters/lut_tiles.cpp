/*
 * Replaces channel values by table entries, tile by tile, leaving alpha as it was. The two
 * grid-wide entry points hand the tile walk to the shared walker: at 32 bits through a per-pixel
 * operation, at 8 bits through a callback that picks one of three routes. Without a mask a tile is
 * mapped whole; with a mask at offset 0 it is paired with the mask tile in the same place; with a
 * shifted mask each pixel looks up its own weight.
 */
#include "filters/lut_tiles.h"

#include "filters/tile_walk.h"

namespace tavu {

namespace {

constexpr int32_t kSize = CImageTile32::kTileSize;

// Apply returns the three mapped colours with a top byte of 0, so the code here that calls it
// directly puts the pixel's old alpha back. The tables are borrowed and must outlive the walk.
struct TLutOp32 : TPixelOp32Base {
    const uint8_t* r;
    const uint8_t* g;
    const uint8_t* b;
    uint32_t Apply(uint32_t c) const {
        return uint32_t(r[(c >> 16) & 255]) << 16 | uint32_t(g[(c >> 8) & 255]) << 8 | b[c & 255];
    }
};

// Weighted mean, rounded down: old 100, fresh 200 and m 128 give (25600 + 12700) / 255 = 150.
// Weight 0 gives back old exactly, so callers need not test for it.
inline uint8_t Mix8(uint8_t old, uint8_t fresh, uint32_t m) {
    return m == 255 ? fresh : uint8_t((m * fresh + (255 - m) * old) / 255);
}

}  // namespace

// The 2 extra tiles cover a rectangle that starts inside a tile. With a tile size of 128, x = 100
// and width 200 reach pixel 299 in column 2, while the rounded-up width alone would give only
// columns 0 and 1. The range may therefore run past the rectangle.
TTileRange RectToTileRange(const NRECT& rect) {
    TTileRange r;
    r.column = rect.x / kSize;
    r.row = rect.y / kSize;
    r.across = int32_t(std::ceil(rect.width / double(kSize))) + 2;
    r.down = int32_t(std::ceil(rect.height / double(kSize))) + 2;
    return r;
}

void ApplyLutTiles32(const TFilterTarget& target, CImageTile32* grid, const uint8_t* red, const uint8_t* green,
                     const uint8_t* blue) {
    TLutOp32 op;
    op.r = red;
    op.g = green;
    op.b = blue;
    WalkTiles32(target, grid, op);
}

void ApplyLutTiles8(const TFilterTarget& target, CImageTile8* grid, const uint8_t* table) {
    if (!grid || !grid->tiles) return;
    // A table that keeps 0 at 0 leaves an absent tile all 0, and the release below would drop it
    // again: such tiles need not be made at all.
    const std::vector<TWalkTile> tiles = CollectWalkTiles(target, grid, table[0] != 0);
    const TTileRange range = RectToTileRange(target.rect);
    // The tile count passed here is that of the whole range, which can differ from the number of
    // tiles collected.
    const CImageTile8* mask = target.mask;
    const bool aligned = target.offsetX == 0 && target.offsetY == 0;
    RunWalk(target, tiles, range.across * range.down, [&](const TWalkTile& t) {
        CImage8* tile = grid->GetTile(t.column, t.row);
        if (!mask) {
            ApplyLutTile8(tile, table);
        } else if (aligned) {
            // An absent mask tile weighs 0 throughout, so the tile stays as it is.
            if (const CImage8* m = mask->GetTile(t.column, t.row)) ApplyLutTileMasked8(tile, *m, table);
        } else {
            // With an offset, one tile's pixels can fall on several mask tiles, so the weight is
            // looked up for each pixel. The rectangle is this tile's own, which keeps each
            // callback to the pixels of its tile.
            ApplyLutPixels8(grid, NRECT(t.column * kSize, t.row * kSize, kSize, kSize), *mask, target.offsetX,
                            target.offsetY, table);
        }
    });
    grid->ReleaseEmptyTiles();
}

// Must use the same test of table[0] and the same tile range as ApplyLutTiles8, or the two would
// disagree about which tiles get made. The result is in whole tiles, so it can be larger than the
// target rectangle.
NRECT LutTiles8Made(const TFilterTarget& target, const uint8_t* table) {
    if (table[0] == 0) return NRECT();
    const TTileRange r = RectToTileRange(target.rect);
    return NRECT(r.column * kSize, r.row * kSize, r.across * kSize, r.down * kSize);
}

// Treats the pixels as one unbroken run of width x height, with no gap between rows.
void ApplyLutTile32(CImage32* tile, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    uint32_t* p = tile->pixels;
    const int64_t n = int64_t(tile->width) * tile->height;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = p[i];
        p[i] = (c & 0xFF000000u) | uint32_t(red[(c >> 16) & 255]) << 16 | uint32_t(green[(c >> 8) & 255]) << 8 |
               blue[c & 255];
    }
}

void ApplyLutTile8(CImage8* tile, const uint8_t* table) {
    for (int32_t y = 0; y < tile->height; ++y) {
        uint8_t* p = (tile->pixels + tile->RowOffset(y));
        for (int32_t x = 0; x < tile->width; ++x) p[x] = table[p[x]];
    }
}

void ApplyLutTileMasked32(CImage32* tile, const CImage8& mask, const uint8_t* red, const uint8_t* green,
                          const uint8_t* blue) {
    TLutOp32 op;
    op.r = red;
    op.g = green;
    op.b = blue;
    // Only the part that tile and mask have in common is changed; pixels beyond the smaller of
    // them keep their values.
    const int32_t w = std::min(tile->width, mask.width), h = std::min(tile->height, mask.height);
    for (int32_t y = 0; y < h; ++y) {
        // RowOffset counts bytes.
        uint32_t* p = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(tile->pixels) + tile->RowOffset(y));
        const uint8_t* m = (mask.pixels + mask.RowOffset(y));
        for (int32_t x = 0; x < w; ++x) {
            if (!m[x]) continue;
            const uint32_t fresh = (op.Apply(p[x]) & 0x00FFFFFFu) | (p[x] & 0xFF000000u);
            p[x] = m[x] == 255 ? fresh : TLutOp32::Mix(p[x], fresh, m[x]);
        }
    }
}

void ApplyLutTileMasked8(CImage8* tile, const CImage8& mask, const uint8_t* table) {
    const int32_t w = std::min(tile->width, mask.width), h = std::min(tile->height, mask.height);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = (tile->pixels + tile->RowOffset(y));
        const uint8_t* m = (mask.pixels + mask.RowOffset(y));
        for (int32_t x = 0; x < w; ++x) p[x] = Mix8(p[x], table[p[x]], m[x]);
    }
}

void ApplyLutPixels32(CImageTile32* grid, const NRECT& r, const CImageTile8& mask, int32_t offsetX, int32_t offsetY,
                      const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
    TLutOp32 op;
    op.r = red;
    op.g = green;
    op.b = blue;
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            // This test must come before the divisions: they truncate towards 0, so x = -1 would
            // otherwise land in column 0.
            if (!grid->IsInside(x, y)) continue;
            CImage32* tile = grid->GetTile(x / kSize, y / kSize);
            if (!tile) continue;
            // Indexes by kSize rather than by the tile's own width, so every tile must be full
            // size with unpadded rows.
            uint32_t& p = tile->pixels[(y % kSize) * kSize + x % kSize];
            const uint32_t m = mask.GetPixel(x + offsetX, y + offsetY);
            // A pixel with alpha 0 is left alone whatever its weight.
            if (!m || !(p >> 24)) continue;
            const uint32_t fresh = (op.Apply(p) & 0x00FFFFFFu) | (p & 0xFF000000u);
            p = m == 255 ? fresh : TLutOp32::Mix(p, fresh, m);
        }
    }
}

void ApplyLutPixels8(CImageTile8* grid, const NRECT& r, const CImageTile8& mask, int32_t offsetX, int32_t offsetY,
                     const uint8_t* table) {
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            // The mask is read first, so pixels of weight 0 never touch the grid.
            const uint32_t m = mask.GetPixel(x + offsetX, y + offsetY);
            if (!m) continue;
            const uint8_t v = grid->GetPixel(x, y);
            grid->BlendPixel(x, y, table[v], uint8_t(m));
        }
    }
}

}  // namespace tavu
