// The 128-pixel tiles a tile loop visits for a pixel rectangle.
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

// First column x / 128 and first row y / 128 (truncating), and the column and row counts
// (extent + 127) / 128 + 2: the two extra columns and rows cover rectangles that do not start on
// a tile boundary. Callers skip tiles that do not exist.
void RectToTileRange(const NRECT& rect, int32_t* firstColumn, int32_t* firstRow, int32_t* columns,
                     int32_t* rows);

}  // namespace tavu
