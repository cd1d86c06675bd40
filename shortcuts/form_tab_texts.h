// The texts the Tab-key dialog is designed with.
#pragma once

#include "widgets/english_interface.h"

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormTabTexts[];
extern const int kFormTabTextCount;

// English texts beyond the published tables.
extern const TEnglishText kFormTabOwnEnglish[];
extern const int kFormTabOwnEnglishCount;

}  // namespace tavu
