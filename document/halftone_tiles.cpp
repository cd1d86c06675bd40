/*
 * Turns a region of 8-bit levels into packed 1-bit tiles, working on one 128 x 128 tile at a time.
 * Each source tile is screened into a local bit buffer, which then replaces the destination tile
 * whole. The screen is asked at grid positions, not tile positions, so its pattern runs on across
 * tile seams.
 */
#include "document/halftone_tiles.h"

#include <algorithm>
#include <cstring>

#include "image/blit_clip.h"

namespace tavu {

void BuildHalftoneTiles(const CHalftoneData& screen, CImageTile1* dst1, const CImageTile8& src8, int32_t x,
                        int32_t y, int32_t w, int32_t h) {
    if (!dst1) return;
    NRECT r(x, y, w, h);
    if (!ClipRectToSize(int32_t(dst1->width), int32_t(dst1->height), &r)) return;
    r.AlignToGrid(128);
    const int32_t c0 = r.x / 128, r0 = r.y / 128;
    // Widening to whole tiles can pass the grid's edge again, so the end indices are limited to
    // the tiles that exist.
    const int32_t c1 = std::min<int32_t>(int32_t((r.Right() + 127) / 128), dst1->tilesAcross);
    const int32_t r1 = std::min<int32_t>(int32_t((r.Bottom() + 127) / 128), dst1->tilesDown);
    constexpr size_t kRowBytes = CImageTile1::kTileRowBytes;
    uint8_t bits[CImageTile1::kTileBytes];
    for (int32_t ty = r0; ty < r1; ++ty) {
        for (int32_t tx = c0; tx < c1; ++tx) {
            const CImage8* source = src8.GetTile(tx, ty);
            if (!source) {
                dst1->DeleteTile(tx, ty);
                continue;
            }
            std::memset(bits, 0, sizeof(bits));
            bool any = false;
            const int32_t cols = std::min<int32_t>(128, int32_t(dst1->width) - tx * 128);
            const int32_t rows = std::min<int32_t>(128, int32_t(dst1->height) - ty * 128);
            for (int32_t j = 0; j < rows; ++j) {
                const uint8_t* levels = CImageTile8::TileRow(source, j);
                uint8_t* out = bits + size_t(j) * kRowBytes;
                const int32_t py = ty * 128 + j;
                for (int32_t i = 0; i < cols; ++i) {
                    if (levels[i] && screen.GetBit(tx * 128 + i, py, levels[i])) {
                        // The lowest bit is the leftmost pixel: i = 10 sets bit 2 of byte 1.
                        out[i >> 3] = uint8_t(out[i >> 3] | (1u << (i & 7)));
                        any = true;
                    }
                }
            }
            // A tile already there is overwritten even when no bit was set, which clears its old
            // dots.
            CImage1* tile = dst1->GetTile(tx, ty);
            if (!tile && any) tile = dst1->GetOrCreateTile(tx, ty);
            if (tile) std::memcpy(tile->pixels, bits, sizeof(bits));
        }
    }
}

}  // namespace tavu
