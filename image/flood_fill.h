// Flood fills over tile grids: the region of pixels 4-connected to a seed whose value lies near the
// seed's (or equals it), marked into an 8-bit mask of the grid's size. The bucket and the magic
// wand turn the mask into paint or a selection; the fills change nothing else.
//
// A pixel joins when its distance to the seed value is below the threshold: ColorDistance32 for
// 32-bit grids, |a - b| for 8-bit grids, 0 or 255 (same bit or not) for 1-bit grids, so threshold 1
// takes exactly the seed's value. The exact fills take exactly the seed's value whatever the depth.
// Absent tiles read 0. With bounds only pixels inside them are marked.
//
// Each answers false when the seed lies outside the grid (nothing marked) or the progress callback
// asked to stop (busy ticks every 256 processed seeds; the mask keeps what was marked), else true.
// The mark must not be 0.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

bool FloodFill32(const CImageTile32& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                 int32_t threshold, const NRECT* bounds, TProgressCallback progress);
bool FloodFill8(const CImageTile8& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                int32_t threshold, const NRECT* bounds, TProgressCallback progress);
bool FloodFill1(const CImageTile1& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                int32_t threshold, const NRECT* bounds, TProgressCallback progress);

bool FloodFillExact32(const CImageTile32& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                      const NRECT* bounds, TProgressCallback progress);
bool FloodFillExact8(const CImageTile8& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                     const NRECT* bounds, TProgressCallback progress);
bool FloodFillExact1(const CImageTile1& source, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                     const NRECT* bounds, TProgressCallback progress);

// Mask adaptors of ScanlineFloodFill (image/flood_fill_scan.h): runs written straight into the
// tiles of an 8-bit mask (the mark) or a 1-bit mask (set bits).
struct TFloodMask8 {
    CImageTile8* grid;
    uint8_t mark;
    bool IsMarked(int32_t x, int32_t y) const { return grid->GetPixel(x, y) != 0; }
    void MarkRun(int32_t y, int32_t x0, int32_t x1);
};

struct TFloodMask1 {
    CImageTile1* grid;
    bool IsMarked(int32_t x, int32_t y) const { return grid->GetPixel(x, y) != 0; }
    void MarkRun(int32_t y, int32_t x0, int32_t x1);
};

}  // namespace tavu
