// The English texts of the selection dialogs.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormSelectBorderEnglish[];
extern const int kFormSelectBorderEnglishCount;
extern const TEnglishList kFormSelectBorderEnglishLists[];
extern const int kFormSelectBorderEnglishListCount;
extern const TEnglishText kFormSelectRangeEnglish[];
extern const int kFormSelectRangeEnglishCount;
extern const TEnglishText kFormSelectModeEnglish[];
extern const int kFormSelectModeEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormSelectBorderOwnEnglish[];
extern const int kFormSelectBorderOwnEnglishCount;
extern const TEnglishText kFormSelectExtendOwnEnglish[];
extern const int kFormSelectExtendOwnEnglishCount;

}  // namespace tavu
