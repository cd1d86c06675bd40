// An image drawn over all layers by the compositor and the view, at a canvas position.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/mipmap_tile.h"

namespace tavu {

class COverlayImage {
public:
    CImageTile32 tiles;
    // Reduced levels of the tiles; level 0 is the tiles themselves.
    CMangaMipmap32 mipmap;
    int32_t x = 0;
    int32_t y = 0;

    COverlayImage() {
        mipmap.SetLevel0(&tiles);
        mipmap.ResizeLevels();
    }
    COverlayImage(const COverlayImage&) = delete;
    COverlayImage& operator=(const COverlayImage&) = delete;
};

}  // namespace tavu
