// The side in pixels of the tiles of every tile grid (CImageTile32, CImageTile8 and CImageTile1),
// and how many of them cover a side of a picture.
#pragma once

#include <cstdint>

namespace tavu {

inline constexpr int32_t kTileSide = 128;

// The tiles that cover `pixels` along one side; none for an empty side.
inline int32_t TilesFor(int32_t pixels) {
    return pixels <= 0 ? 0 : int32_t((int64_t(pixels) + kTileSide - 1) / kTileSide);
}

}  // namespace tavu
