// English texts of the window, by component name, for the interface-language switch.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

// English texts beyond the published tables.
extern const TEnglishText kFormObjectAddOwnEnglish[];
extern const int kFormObjectAddOwnEnglishCount;
extern const TEnglishList kFormObjectAddOwnEnglishLists[];
extern const int kFormObjectAddOwnEnglishListCount;
extern const TEnglishText kFormObjectAddPolygonOwnEnglish[];
extern const int kFormObjectAddPolygonOwnEnglishCount;

}  // namespace tavu
