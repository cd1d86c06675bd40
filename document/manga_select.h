// A selection mask of the canvas: 0 outside, 255 fully inside, values between partly selected.
#pragma once

#include "image/image_tile.h"
#include "image/mipmap_tile.h"

namespace tavu {

class CMangaSelect {
public:
    CImageTile8 mask;
    // Reduced levels of the mask, for drawing it at small zooms; level 0 is the mask itself.
    CMangaMipmap8 mipmap;

    CMangaSelect();
    // Destroys the mask with its tiles and the reduced levels.
    ~CMangaSelect();
    CMangaSelect(const CMangaSelect&) = delete;
    CMangaSelect& operator=(const CMangaSelect&) = delete;
};

}  // namespace tavu
