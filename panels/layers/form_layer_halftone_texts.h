// The English texts of the layer halftone dialog.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormLayerHalftoneEnglish[];
extern const int kFormLayerHalftoneEnglishCount;

}  // namespace tavu
