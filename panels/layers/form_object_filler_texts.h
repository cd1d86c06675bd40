// The English texts of the object fill window and of its fill settings dialog, by component name.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormObjectFillerEnglish[];
extern const int kFormObjectFillerEnglishCount;
extern const TEnglishText kFormFillerPropertyEnglish[];
extern const int kFormFillerPropertyEnglishCount;
extern const TEnglishList kFormFillerPropertyEnglishLists[];
extern const int kFormFillerPropertyEnglishListCount;

// English texts beyond the published tables.
extern const TEnglishText kFormObjectFillerOwnEnglish[];
extern const int kFormObjectFillerOwnEnglishCount;

}  // namespace tavu
