// The English texts of the brush design dialog and its style list.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormBrushDesignEnglish[];
extern const int kFormBrushDesignEnglishCount;
extern const TEnglishList kFormBrushDesignEnglishLists[];
extern const int kFormBrushDesignEnglishListCount;

}  // namespace tavu
