#include "filters/color_reduction.h"

#include "filters/median_cut.h"
#include "filters/parallel_bands.h"
#include "image/tile_blit.h"

namespace tavu {

bool ReduceColorsTiles32(CImageTile32* grid, int32_t colours, TProgressCallback progress) {
    if (!grid || grid->width == 0 || grid->height == 0) return false;
    const int32_t w = int32_t(grid->width), h = int32_t(grid->height);
    CImage32 image;
    CImage8 indices;
    if (!image.Resize(w, h) || !image.pixels || !indices.Resize(w, h) || !indices.pixels) return false;
    CopyTilesToImage32(&image, 0, 0, grid);
    TPalette256 palette;
    CMediunCut cut;
    cut.SetTarget(colours, 7);
    cut.Reduce(image, &indices, &palette, true, progress);
    // Each tile takes its own pixels' colours: tiles are independent.
    ParallelItems(grid->tileSlots, [&](int32_t slot) {
        CImage32* tile = grid->tiles[slot];
        if (!tile) return;
        const int32_t x0 = (slot % grid->tilesAcross) * CImageTile32::kTileSize;
        const int32_t y0 = (slot / grid->tilesAcross) * CImageTile32::kTileSize;
        for (int32_t j = 0; j < CImageTile32::kTileSize && y0 + j < h; ++j) {
            uint32_t* row = tile->pixels + j * CImageTile32::kTileSize;
            const uint8_t* index = indices.pixels + indices.RowOffset(y0 + j) + x0;
            for (int32_t i = 0; i < CImageTile32::kTileSize && x0 + i < w; ++i)
                row[i] = (row[i] & 0xFF000000u) | (palette.colours[index[i]] & 0x00FFFFFFu);
        }
    });
    return true;
}

}  // namespace tavu
