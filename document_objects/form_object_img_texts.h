// The texts the image object dialog is designed with. They stay the same in both interface languages;
// only the message about a refused resolution follows the language.
#pragma once

#include "widgets/english_interface.h"

#include "support/language_text.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormObjectImgTexts[];
extern const int kFormObjectImgTextCount;

// Shown when OK is pressed with a resolution outside 1 to 10000 dpi.
extern const TLanguageText kFormObjectImgBadDpi;

// English texts beyond the published tables.
extern const TEnglishText kFormObjectImgOwnEnglish[];
extern const int kFormObjectImgOwnEnglishCount;

}  // namespace tavu
