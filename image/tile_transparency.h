// Whether a 32-bit grid shows anything through: the writers of formats without alpha, and those
// that choose between flat and layered files, ask it.
#pragma once

#include "image/image_tile.h"

namespace tavu {

// True when some pixel of the grid (an absent tile counting as 0) has an alpha below 255.
bool HasTransparentPixel(const CImageTile32& tiles);

}  // namespace tavu
