// The English caption of the brush control window.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormBrushControlEnglish[];
extern const int kFormBrushControlEnglishCount;

// The status line over the size box.
extern const TLanguageText kBrushSizeWasReset;
extern const TLanguageText kBrushSizeResetHint;

}  // namespace tavu
