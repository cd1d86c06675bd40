// The English texts of the layer property dialog and its lists.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormLayerPropertyEnglish[];
extern const int kFormLayerPropertyEnglishCount;
extern const TEnglishList kFormLayerPropertyEnglishLists[];
extern const int kFormLayerPropertyEnglishListCount;

// English texts beyond the published tables.
extern const TEnglishList kFormLayerPropertyOwnEnglishLists[];
extern const int kFormLayerPropertyOwnEnglishListCount;

}  // namespace tavu
