// One layer of a document: its kind, the tile grids that hold its pixels and their reduced levels.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/mipmap_tile.h"

namespace tavu {

class CMangaLayer {
public:
    // 0: 1 bit per pixel, 1: 8 bits, 2: 32 bits, 3: vector.
    static constexpr uint8_t kKind1 = 0;
    static constexpr uint8_t kKind8 = 1;
    static constexpr uint8_t kKind32 = 2;
    static constexpr uint8_t kKindVector = 3;

    uint8_t kind = kKind32;
    // Only the grid of the layer's kind holds pixels (an 8-bit layer keeps its halftone tiles in
    // tiles1).
    CImageTile32 tiles32;
    CImageTile8 tiles8;
    CImageTile1 tiles1;
    // Reduced levels of the three grids; level 0 of each is the grid itself.
    CMangaMipmap32 mipmap32;
    CMangaMipmap8 mipmap8;
    CMangaMipmap1 mipmap1;

    CMangaLayer();
    // Destroys the grids with their tiles and the mipmaps' reduced levels.
    ~CMangaLayer();
    CMangaLayer(const CMangaLayer&) = delete;
    CMangaLayer& operator=(const CMangaLayer&) = delete;
};

}  // namespace tavu
