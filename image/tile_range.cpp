/*
 * Turns a pixel rectangle into 128-pixel tile indices and counts, widening extents to 64 bits so
 * adding 127 cannot overflow.
 */
#include "image/tile_range.h"

namespace tavu {

void RectToTileRange(const NRECT& rect, int32_t* firstColumn, int32_t* firstRow, int32_t* columns,
                     int32_t* rows) {
    *firstColumn = rect.x / 128;
    *firstRow = rect.y / 128;
    *columns = int32_t((int64_t(rect.width) + 127) / 128 + 2);
    *rows = int32_t((int64_t(rect.height) + 127) / 128 + 2);
}

}  // namespace tavu
