// The English texts of the canvas dialogs: size, resolution, rasterize options and rotation.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormResize2English[];
extern const int kFormResize2EnglishCount;
extern const TEnglishText kFormResampleEnglish[];
extern const int kFormResampleEnglishCount;
extern const TEnglishText kFormRasterizeOptionEnglish[];
extern const int kFormRasterizeOptionEnglishCount;
extern const TEnglishList kFormRasterizeOptionEnglishLists[];
extern const int kFormRasterizeOptionEnglishListCount;
extern const TEnglishText kFormRotEnglish[];
extern const int kFormRotEnglishCount;

}  // namespace tavu
