// The English texts of the layer property dialog and its lists.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormLayerPropertyEnglish[];
extern const int kFormLayerPropertyEnglishCount;
extern const TEnglishList kFormLayerPropertyEnglishLists[];
extern const int kFormLayerPropertyEnglishListCount;

}  // namespace tavu
