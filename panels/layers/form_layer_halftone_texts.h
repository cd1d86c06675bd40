// The English texts of the layer halftone dialog.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormLayerHalftoneEnglish[];
extern const int kFormLayerHalftoneEnglishCount;

// English texts beyond the published tables.
extern const TEnglishList kFormLayerHalftoneOwnEnglishLists[];
extern const int kFormLayerHalftoneOwnEnglishListCount;
extern const TEnglishText kFormLayerSelectOwnEnglish[];
extern const int kFormLayerSelectOwnEnglishCount;

}  // namespace tavu
