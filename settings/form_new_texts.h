// The texts the new-image dialog is designed with, by component name, and its own messages.
#pragma once

#include "widgets/english_interface.h"

#include "support/language_text.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormNewTexts[];
extern const int kFormNewTextCount;

// The template page's status text while nothing is chosen (Japanese interface only).
extern const char8_t* const kFormNewTemplateHint;

// English.

extern const TEnglishText kFormNewEnglish[];
extern const int kFormNewEnglishCount;
extern const TEnglishList kFormNewEnglishLists[];
extern const int kFormNewEnglishListCount;

// English texts beyond the published tables. The paper list's English items come from the paper
// table (support/paper_types.h), which holds both languages' captions of every type.
extern const TEnglishText kFormNewOwnEnglish[];
extern const int kFormNewOwnEnglishCount;

}  // namespace tavu
