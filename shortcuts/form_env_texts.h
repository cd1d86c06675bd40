// The texts the preferences dialog is designed with.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormEnvTexts[];
extern const int kFormEnvTextCount;

// The first item of the key list, the entry for no key.
extern const char8_t* const kFormEnvNoKeyItem;

// Status texts and the question of the shortcut reset; they stay the same in both languages.
extern const char8_t* const kFormEnvBadFolderName;
extern const TLanguageText kFormEnvFolderHint;
extern const TLanguageText kFormEnvFileHint;
extern const TLanguageText kFormEnvResetQuestion;

// English.

extern const TEnglishText kFormEnvEnglish[];
extern const int kFormEnvEnglishCount;
extern const TEnglishList kFormEnvEnglishLists[];
extern const int kFormEnvEnglishListCount;

// English texts beyond the published tables.
extern const TEnglishText kFormEnvOwnEnglish[];
extern const int kFormEnvOwnEnglishCount;

// The first entry of the key list in English.
extern const char* const kFormEnvNoKeyEnglish;

}  // namespace tavu
