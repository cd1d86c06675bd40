// The texts the Tab-key dialog is designed with.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormTabTexts[];
extern const int kFormTabTextCount;

}  // namespace tavu
