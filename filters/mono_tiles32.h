// Grey versions of a 32-bit layer, applied from the Filter menu without a dialog: by luminance
// (R x 19595 + G x 38469 + B x 7471) / 65535, or by the mean (R + G + B) / 3. Only pixels with
// alpha change, and alpha never does. Under a selection mask value m each channel c becomes
// ((255 - m) x c + grey x m) / 255.
#pragma once

#include "image/image_tile.h"
#include "support/filter_target.h"

namespace tavu {

void MonoLumaTiles32(const TFilterTarget& target, CImageTile32* grid);
void MonoAverageTiles32(const TFilterTarget& target, CImageTile32* grid);

}  // namespace tavu
