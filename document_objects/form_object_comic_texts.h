// English texts of the window, by component name, for the interface-language switch.
#pragma once

#include "support/english_interface.h"

namespace tavu {

// English texts beyond the published tables.
extern const TEnglishText kFormObjectComicOwnEnglish[];
extern const int kFormObjectComicOwnEnglishCount;
extern const TEnglishList kFormObjectComicOwnEnglishLists[];
extern const int kFormObjectComicOwnEnglishListCount;

}  // namespace tavu
