// The texts of the text object dialog: the Japanese ones it is designed with and the English ones the
// interface-language switch sets.
#pragma once

#include "support/language_text.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormObjectTextTexts[];
extern const int kFormObjectTextTextCount;

// Captions only (no lists), in the order the language switch sets them.
extern const TFormTextRow kFormObjectTextEnglishTexts[];
extern const int kFormObjectTextEnglishTextCount;
// The alignment list in English, items separated by '\n'.
extern const char8_t* const kFormObjectTextEnglishAlignItems;

// The status-line warning of a size above 512 pixels; the same in both languages.
extern const TLanguageText kFormObjectTextSizeWarning;

}  // namespace tavu
