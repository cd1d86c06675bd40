// The English texts of the pattern paste dialog.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormTexturePropertyEnglish[];
extern const int kFormTexturePropertyEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormTexturePropertyOwnEnglish[];
extern const int kFormTexturePropertyOwnEnglishCount;

// Asked before a paste over a large area, followed by its size.
extern const TLanguageText kPatternPasteLargeQuestion;

}  // namespace tavu
