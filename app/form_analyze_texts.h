// The texts the performance analysis window is designed with; the English switch leaves them.
#pragma once

#include "widgets/english_interface.h"

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormAnalyzeTexts[];
extern const int kFormAnalyzeTextCount;

// English texts beyond the published tables.
extern const TEnglishText kFormAnalyzeOwnEnglish[];
extern const int kFormAnalyzeOwnEnglishCount;

}  // namespace tavu
