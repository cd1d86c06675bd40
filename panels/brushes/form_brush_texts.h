// The English menu captions of the brush and pattern window; its own caption follows the page shown.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormBrushEnglish[];
extern const int kFormBrushEnglishCount;

// Texts the window makes as it works, in the language in force when shown.
extern const TLanguageText kBrushSetsNotSaved;
extern const TLanguageText kBrushPictureNotLoaded;
extern const TLanguageText kBrushDeleteQuestion;

}  // namespace tavu
