// The texts the batch PSD export window is designed with, its English texts, and its messages.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormSleepPsdTexts[];
extern const int kFormSleepPsdTextCount;
extern const char8_t* const kFormSleepPsdDropHint;
extern const TEnglishText kFormSleepPsdEnglish[];
extern const int kFormSleepPsdEnglishCount;

// Japanese and English: the heading of the list of documents an export left out, and why one was.
extern const TLanguageText kSleepPsdNotWritten;
extern const TLanguageText kSleepPsdNotLoaded;
extern const TLanguageText kSleepPsdSameName;

}  // namespace tavu
