// English texts of the window, by component name, for the interface-language switch.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

// English texts beyond the published tables.
extern const TEnglishText kFormObjectComicOwnEnglish[];
extern const int kFormObjectComicOwnEnglishCount;
extern const TEnglishList kFormObjectComicOwnEnglishLists[];
extern const int kFormObjectComicOwnEnglishListCount;

// The status line when a frame size is not a number above 0.
extern const TLanguageText kFormObjectComicBadSize;

}  // namespace tavu
