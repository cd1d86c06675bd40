/*
 * Splits each row into tiles and marks a tile in the layout at its first row with a nonzero byte.
 * The found flags cover one tile row at a time, so rows of the same tile row must come together.
 */
#include "formats/images/tile_census.h"

#include <algorithm>
#include <cstring>

#include "image/tile_side.h"

namespace tavu {

namespace {

bool AllZero(const uint8_t* bytes, size_t n) {
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        // Copied because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes + i, 8);
        any |= word;
    }
    for (; i < n; ++i) any |= bytes[i];
    return any == 0;
}

}  // namespace

CTileCensus::CTileCensus(int64_t width, int64_t height, size_t tileRowBytes)
    : across_((std::max<int64_t>(width, 0) + kTileSide - 1) / kTileSide),
      tileRowBytes_(tileRowBytes),
      layout_(across_, (std::max<int64_t>(height, 0) + kTileSide - 1) / kTileSide),
      found_(size_t(across_), 0) {}

void CTileCensus::Row(int32_t y, const void* row) {
    const int64_t tileRow = y / kTileSide;
    if (tileRow != foundRow_) {
        std::fill(found_.begin(), found_.end(), uint8_t(0));
        foundRow_ = tileRow;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(row);
    for (int64_t c = 0; c < across_; ++c) {
        if (found_[size_t(c)] || AllZero(bytes + size_t(c) * tileRowBytes_, tileRowBytes_)) continue;
        found_[size_t(c)] = 1;
        layout_.Mark(c, tileRow);
    }
}

void TellTilesCounted(const TTileRowDone& done, const TTileCounts& counts) {
    int64_t levels = 0;
    // Levels 1 to 7 are summed; level 0 is passed apart.
    for (int k = 1; k < 8; ++k) levels += counts.level[k];
    done.TilesCounted(counts.level[0], levels);
}

}  // namespace tavu
