// The English texts of the tool options window and its item lists.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormControlEnglish[];
extern const int kFormControlEnglishCount;
extern const TEnglishList kFormControlEnglishLists[];
extern const int kFormControlEnglishListCount;

// English texts beyond the published tables.
extern const TEnglishText kFormControlOwnEnglish[];
extern const int kFormControlOwnEnglishCount;

}  // namespace tavu
