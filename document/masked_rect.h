// Painting a coverage mask into a layer grid through a selection: the row painters used when a
// selection exists. The mask and the selection are canvas-sized 8-bit grids read at the same
// position; the destination is the layer's grid, the mask rectangle (sx, sy, w, h) landing at
// (dx, dy). Each answers false when the mask and the selection differ in size or nothing is left
// after clipping. Rows without selection tiles (and, for modes that need a source, without mask
// tiles) are skipped. Like the tracked blits, they clear the update rectangle
// (GetBltUpdateRect) first and grow it by every row they write.
#pragma once

#include <cstdint>

#include "image/blt_info.h"
#include "image/image_tile.h"

namespace tavu {

// Modes 12 and 25: coverage = mask x opacity / 255 x selection / 255.
bool ApplyMaskedRect32(const TBltInfo32& op, CImageTile32* dst, int32_t dx, int32_t dy, CImageTile8* mask,
                       int32_t sx, int32_t sy, int32_t w, int32_t h, CImageTile8* selection);
// Mode 15: the record's level by that coverage.
bool ApplyMaskedRect8(const TBltInfo8& op, CImageTile8* dst, int32_t dx, int32_t dy, CImageTile8* mask,
                      int32_t sx, int32_t sy, int32_t w, int32_t h, CImageTile8* selection);
// Modes 2 (set) and 7 (clear) where mask and selection are both 128 or more.
bool ApplyMaskedRect1(const TBltInfo8& op, CImageTile1* dst, int32_t dx, int32_t dy, CImageTile8* mask,
                      int32_t sx, int32_t sy, int32_t w, int32_t h, CImageTile8* selection);

}  // namespace tavu
