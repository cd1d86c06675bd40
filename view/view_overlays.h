// Small drawings the view's compositions share.
#pragma once

#include <cstdint>
#include <functional>

#include "image/image32.h"
#include "image/rect.h"

namespace tavu {

// FillCheckerRect's checkerboard over rect, the kernel writing only the first row of each of the two
// kinds and every other row copied from the first of its kind.
void FillCheckerRows(CImage32& target, const NRECT& rect, uint32_t colourA, uint32_t colourB, int32_t period,
                     int32_t offsetX, int32_t offsetY);

// The picture filled with a colour except where a copy of (w x h) pixels from (sx, sy) of a source of
// sourceW x sourceH to (dx, dy) will cover it, so that the covered pixels are written once.
// With a row range, only the rows of the picture in [rowFrom, rowTo) are filled.
void FillAroundCopy(CImage32& target, uint32_t colour, int32_t sourceW, int32_t sourceH, int32_t dx, int32_t dy,
                    int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t rowFrom = 0, int32_t rowTo = INT32_MAX);

// FillAroundCopy, then the copy of (w x h) pixels from (sx, sy) of source to (dx, dy), then
// `eachBand` (if any) over the rows [rowFrom, rowTo) of a band: all three band by band of the
// picture's rows on the worker threads, so each band is written while it is in the cache. The
// pixels are those of the three run one after the other over the whole picture, as long as
// `eachBand` changes only the rows it is given, each pixel from itself alone.
void CopyAmidFill(CImage32& target, uint32_t colour, const CImage32& source, int32_t dx, int32_t dy, int32_t sx,
                  int32_t sy, int32_t w, int32_t h,
                  const std::function<void(int32_t rowFrom, int32_t rowTo)>& eachBand = nullptr);

// A guide line in a colour and beside it, one pixel lower (flat lines) or to the right (steep
// ones), in a contrasting colour, so it shows on any background.
void DrawLinePair(CImage32* target, double x0, double y0, double x1, double y1, uint32_t first, uint32_t second,
                  uint8_t opacity);

}  // namespace tavu
