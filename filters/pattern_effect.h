// What drawing the cloud or sand pattern into a raster layer holds (filters/cloud_noise.h), weighed
// before the pattern's undo step is taken (document/effect_growth.h): the step of the layer's tiles
// under the selection's tiles, or of the whole layer, every tile there made, and the octave images.
#pragma once

#include "document/effect_growth.h"
#include "image/image_tile.h"

namespace tavu {

class CMangaLayer;

// `mask` is the selection's mask when it selects anything, else null.
TLayerEffect PatternFillEffect(const CMangaLayer& layer, const CImageTile8* mask, bool sand);

}  // namespace tavu
