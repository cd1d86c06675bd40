// The texts the performance analysis window is designed with; the English switch leaves them.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormAnalyzeTexts[];
extern const int kFormAnalyzeTextCount;

}  // namespace tavu
