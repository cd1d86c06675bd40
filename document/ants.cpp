#include "document/ants.h"

#include <algorithm>

#include "image/tile_side.h"

namespace tavu {

namespace {

// What one tile holds, worked out once per tile and only when asked.
enum : int8_t { kUnknown = -2, kMixed = -1, kAllZero = 0, kAllSet = 1 };

}  // namespace

template <class TTile>
void CAnts<TTile>::Free() {
    std::vector<TAntsData>().swap(runs);
}

template <class TTile>
void CAnts<TTile>::BuildRect(const TTile& mask, int32_t x, int32_t y, int32_t w, int32_t h) {
    Free();
    maskWidth = int32_t(mask.width);
    maskHeight = int32_t(mask.height);
    if (w <= 0 || h <= 0) return;
    runs.reserve(size_t(w) * 2 + size_t(h) * 2);
    for (int32_t i = x; i < x + w; ++i) {
        runs.push_back(TAntsData{i, y, 0});
        runs.push_back(TAntsData{i, y + h, 0});
    }
    for (int32_t j = y; j < y + h; ++j) {
        runs.push_back(TAntsData{x, j, 1});
        runs.push_back(TAntsData{x + w, j, 1});
    }
}

template <class TTile>
void CAnts<TTile>::Build(const TTile& mask) {
    static_assert(TTile::kIs8 && TTile::kTileSize == kTileSide,
                  "the outline reads 8-bit masks of 128-pixel tiles");
    Free();
    maskWidth = int32_t(mask.width);
    maskHeight = int32_t(mask.height);
    const int32_t W = maskWidth;
    const int32_t H = maskHeight;

    const NRECT bounds = mask.GetTileBounds();
    if (bounds.IsEmpty()) return;
    const int32_t tx0 = bounds.x / kTileSide;
    const int32_t ty0 = bounds.y / kTileSide;
    const int32_t tx1 = tx0 + bounds.width / kTileSide + 1;
    const int32_t ty1 = ty0 + bounds.height / kTileSide + 1;

    auto append = [this](int32_t x, int32_t y, uint8_t vertical) {
        runs.push_back(TAntsData{x, y, vertical});
    };
    auto selected = [&mask](int32_t x, int32_t y) { return mask.GetPixel(x, y) != 0; };

    // A tile whose pixels all lie on the canvas and hold one value has no edge inside, and none
    // towards a neighbour that is uniform on the same side of 0. Neighbours that differ (an
    // allocated tile that was emptied next to a full one) still have their common border scanned.
    std::vector<int8_t> kinds(size_t(mask.tileSlots), kUnknown);
    auto uniformKind = [&](int32_t tx, int32_t ty, const typename TTile::Image* tile) -> int8_t {
        if (int64_t(tx + 1) * kTileSide > W || int64_t(ty + 1) * kTileSide > H) return kMixed;
        int8_t& kind = kinds[size_t(int64_t(ty) * mask.tilesAcross + tx)];
        if (kind == kUnknown) {
            uint8_t value = 0;
            kind = tile->IsUniform(&value) ? (value != 0 ? kAllSet : kAllZero) : kMixed;
        }
        return kind;
    };

    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const auto* T = mask.GetTile(tx, ty);
            const auto* L = mask.GetTile(tx - 1, ty);
            const auto* U = mask.GetTile(tx, ty - 1);
            if (!T && !L && !U) continue;
            if (T && L && U) {
                const int8_t k = uniformKind(tx, ty, T);
                if (k != kMixed && uniformKind(tx - 1, ty, L) == k && uniformKind(tx, ty - 1, U) == k)
                    continue;
            }
            // Only pixels of the canvas are looked at: what a tile holds beyond the canvas edge
            // is no part of the selection, and the right and bottom border come from the border
            // pass below.
            const int32_t bx = tx * kTileSide;
            const int32_t by = ty * kTileSide;
            const int32_t lEnd = std::min<int32_t>(kTileSide, W - bx);
            const int32_t kEnd = std::min<int32_t>(kTileSide, H - by);
            if (lEnd <= 0 || kEnd <= 0) continue;

            // Inner pixels, read straight from the tile.
            if (T) {
                const uint8_t* above = TTile::TileRow(T, 0);
                for (int32_t k = 1; k < kEnd; ++k) {
                    const uint8_t* row = TTile::TileRow(T, k);
                    for (int32_t l = 1; l < lEnd; ++l) {
                        const bool s = row[l] != 0;
                        if (s != (row[l - 1] != 0)) append(bx + l, by + k, 1);
                        if (s != (above[l] != 0)) append(bx + l, by + k, 0);
                    }
                    above = row;
                }
            }
            // The left column and the top row meet the neighbouring tiles.
            for (int32_t k = 0; k < kEnd; ++k) {
                const int32_t x = bx, y = by + k;
                const bool s = selected(x, y);
                if (s != selected(x - 1, y)) append(x, y, 1);
                if (s != selected(x, y - 1)) append(x, y, 0);
            }
            for (int32_t l = 1; l < lEnd; ++l) {
                const int32_t x = bx + l, y = by;
                const bool s = selected(x, y);
                if (s != selected(x - 1, y)) append(x, y, 1);
                if (s != selected(x, y - 1)) append(x, y, 0);
            }
        }
    }

    // The canvas border.
    for (int32_t x = 0; x < W; ++x) {
        if (selected(x, 0)) append(x, 0, 0);
        if (selected(x, H - 1)) append(x, H, 0);
    }
    for (int32_t y = 0; y < H; ++y) {
        if (selected(0, y)) append(0, y, 1);
        if (selected(W - 1, y)) append(W, y, 1);
    }
}

template class CAnts<CImageTile8>;

}  // namespace tavu
